#pragma once

namespace lumivex::qt {

// Prepares the browser engine before the application object exists: flags, environment,
// compositing, and the sandbox (off only when running as root). Shared with the benchmark's
// bare engine window, so both start the engine the same way.
void PrepareBrowserEngine();

}  // namespace lumivex::qt
