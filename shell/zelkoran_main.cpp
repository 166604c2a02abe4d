// zelkoran: the interactive factor analysis program.
#include "shell/startup.h"

int main(int argc, char** argv) { return zk::RunZelkoran(argc, argv); }
