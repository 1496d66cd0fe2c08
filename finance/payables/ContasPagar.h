#pragma once
// Accounts payable as the other subsystems reach it: the operations on payable titles they may
// call. The cost shares of a title that comes from an entry invoice are generated from the
// invoice's distribution (CustoTituloPagar.h); the net amount due today and the document's rules
// are in ValoresTituloPagar.h.
#include "CustoTituloPagar.h"
#include "ValoresTituloPagar.h"
