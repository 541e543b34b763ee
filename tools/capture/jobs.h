// --jobs and --join: a capture made of parts, rendered side by side by copies of this program or brought from
// other machines, and joined into one capture's files.
#pragma once

#include "tools/capture/options.h"

// Renders the options' range as options.jobs parts at once into options.outDir, and joins them. The exit code.
int RunJobs(const CaptureOptions& options);

// Joins the parts in options.joinDirs into options.outDir. The exit code.
int RunJoin(const CaptureOptions& options);
