#pragma once
// The default weighing slip of a lot: declared with the subsystem's facade, where the order's lot
// page finds it.
#include "Pesagem.h"
