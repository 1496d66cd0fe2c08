#pragma once
// The incoming cattle billing as the other subsystems see it: its operations they may call.
// Every other header of this folder is private to it. (The billing's windows that the
// subsystems below it open are declared in their own facades, and defined here.)
#include "Compra.h"
