// muzu-capture: runs the show on the offline backend and writes its frames, sound and video.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "platform/offline/offline.h"
#include "platform/host_files_setup.h"
#include "tools/capture/capture_session.h"
#include "tools/capture/exit_codes.h"
#include "tools/capture/jobs.h"
#include "tools/capture/options.h"
#include "tools/capture/progress.h"
#include "tools/capture/signals.h"

namespace {

// Alive until the process ends: the show may end it with exit(1) from inside a frame.
CaptureSession* Session = nullptr;

// The show ends with exit code 1 both when its song reaches the end and when it cannot load a file at start-up:
// only a show that finished starting up has captured anything.
bool ShowStarted() { return ShowReady == 1; }

void FinishAtExit() {
    if (!ShowStarted()) {
        const int code = Session->StartUpFailed();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    const bool finished = Session->Finish();
    if (finished && !Session->PartReachedShowEnd()) return;
    std::fflush(nullptr);
    std::_Exit(finished ? 0 : OutputFailedCode);
}

// Ctrl-C, SIGTERM or a closed terminal close the show's window as the system would, so the files written so
// far are finished properly and ffmpeg, in a process group of its own, is not left behind.
void CloseOnSignal(int) { offline::RequestClose(); }

// A part that --jobs started ends with the capture that started it, however that ends.
void EndWithStarter() {
    if (!std::getenv(ProgressFdVariable)) return;
    const pid_t starter = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != starter) std::raise(SIGTERM);
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseCaptureOptions(argc, argv);
    if (parsed.exitNow) return *parsed.exitNow;
    // The same folder as the show's, for the song it measures as for the files the show reads.
    SetProgramDataFolder(MUZU_INSTALLED_DATA_DIR);
    if (!parsed.options.joinDirs.empty()) return RunJoin(parsed.options);
    if (parsed.options.jobs != 1) return RunJobs(parsed.options);
    // Before anything is written, so that a signal at any moment finishes what there is.
    HandleEndingSignals(CloseOnSignal);
    EndWithStarter();
    Session = new CaptureSession(parsed.options);
    if (Session->CannotStart()) return *Session->CannotStart();
    std::atexit(FinishAtExit);
    // The sound backends pick their module player from the environment.
    if (parsed.options.ownPlayer) setenv("MUZU_PLAYER", "own", 1);
    else unsetenv("MUZU_PLAYER");
    offline::Configure(Session->BackendSettings());
    const int showCode = offline::RunShow();
    return ShowStarted() ? Session->ExitCode(showCode) : Session->StartUpFailed();
}
