#pragma once

namespace runtime {

// Stops ALSA from printing its own error lines to stderr (a machine without a sound card gets a
// screenful of them); the audio device reports the failure once, in the log. A no-op where ALSA
// is not present.
void SilenceAlsaErrors();

}  // namespace runtime
