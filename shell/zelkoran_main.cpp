// zelkoran: the interactive factor analysis program.
#include "platform/platform.h"

int main() {
  zk::platform::initPlatform();
  zk::platform::shutdownPlatform();
  return 0;
}
