#include "app/program_entry.h"

#include <cstdlib>

#include "skin/install_skin_engine.h"
#include "ui/main_window_form.h"

namespace lumivex {

void ProgramEntry(Runtime& rt) {
  InstallSkinEngine(rt);  // the library is on disk before any handler can apply a skin
  rt.LoadStartWindow(MainWindowForm());
  rt.RunMessageLoop();
  rt.EndProcess(0);
  std::abort();  // EndProcess never returns; this keeps the promise if a run time broke it
}

}  // namespace lumivex
