// Entry points of this library; its windows' entries join them as they are built.
#include "../Exports.h"

#include "U_Frame.h"

ZORVA_FRAME_EXPORTS
