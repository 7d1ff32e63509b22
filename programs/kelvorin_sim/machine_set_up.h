// The emulated PC that kelvorin-sim's arguments describe: the profile of --machine changed by
// --rows, --mouse, --xms, --ems and the environment's options, and the stand-in scanner with its
// output read from --scanner's file.
#pragma once

#include "programs/kelvorin_sim/sim_arguments.h"
#include "programs/kelvorin_sim/simulation.h"
#include "tools/script/result.h"

namespace sim {

// The simulation's options, or a message about the first value that is bad.
script::Result<SimulationOptions> SetUpMachine(const SimArguments& arguments);

}  // namespace sim
