// The "Kennwerte" debug display of a raw-data load in the program itself: a one-line menu over
// the intermediate matrices of the correlations, each shown in the interactive matrix view, with
// the Darstellung menu on the shown matrix. The matrices and their titles come from the reader
// (reader_screens/kennwerte_view.h), which calls this through the display it is handed at start-up.
#pragma once

#include "reader_screens/kennwerte_view.h"

namespace zk {

void KennwerteDisplay(const input::KennwerteData& data);

}  // namespace zk
