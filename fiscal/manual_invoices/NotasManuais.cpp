#include "NotasManuais.h"

notas_manuais::NotaAvulsa *F_Nota_Avulsa = nullptr;
