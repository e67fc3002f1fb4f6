#pragma once

// The range tests of the flow still include the rig by its old name.
#include "tests/firearms/gun_rig.h"
