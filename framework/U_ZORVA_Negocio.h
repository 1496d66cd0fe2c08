#pragma once
// Business rules of U_ZORVA shared by several subsystems: homologated bank-slip printing, active
// categories and entities, the right to issue a CT-e, the check of an NF-e access key against the
// typed invoice, the outside ERP's integration routines and thin readers of fiscal and financial
// values that database packages compute. Each runs its own queries on the library's connection.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Resources of the outside ERP integration, in this order.
enum class TRecursoIntegracaoProtheus {
    riGRUPO,
    riFAMILIA,
    riPRODUTO,
    riRECEBIMENTOANIMAIS,
    riACERTOPECUARISTA,
    riABATE,
    riQUARTEIO,
    riDESOSSA,
    riRECLASSIFICACAO,
    riREPROCESSO,
    riINVENTARIO,
    riROMANEIOEXPEDICAO,
    riDEVOLUCAOFISICA,
    riRECEPCAOPRODUTO,
};
// The resource's name: the value's name without "ri" ("ACERTOPECUARISTA").
QString NomeRecursoIntegracao(TRecursoIntegracaoProtheus recurso);

bool BoletoHomologado(const QString &contaTexto, bool avisa, platform::Id idEspecieCobranca,
                      platform::Id sequencialContaCorrente);
bool BoletoLiberadoImpressao(platform::Id sequencialTituloReceber);
bool BoletosNotaLiberados(platform::Id sequencialNotaSaida);
bool CategoriaPedidoAtiva(platform::Id sequencialCategoriaPedido);
int EntidadeAtiva(platform::Id idEntidade);
// Returns when the session's user may issue a CT-e; otherwise says why and aborts silently.
void PermiteManifestarCTe();

// Checks an NF-e access key against the typed invoice; `mensagens` (also returned) is empty when
// the key is valid. A key part that is not a number raises.
QString ValidaChaveAcesso(const QString &chave, int codigoUF, const QString &documento, const QString &outroDocumento,
                          qint64 numero, int serie, int modelo, const QDate &data, QString &mensagens);

bool IntegracaoERPAtiva();
bool RecursoIntegracaoAtivo(const QString &nomeApi, const QString &nomeRecurso);
// Calls the database routine that the resource's row names, with the id and the operation
// letter (0 "I", 1 "U", 2 "D") and, for the reclassification, the extra text as arguments.
// Shows what went wrong and returns false on failure.
bool ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus recurso, const QString &id, int operacao,
                              const QString &extra = {});

// `tiposNatureza`: a list of SQL literals written by the calling code ("'E','S'" or "1,2").
// `valorImposto`: the tax amount (only whether it is zero counts).
QVariant OperacaoSTDIEF(const QString &tiposNatureza, platform::Currency valorImposto, platform::Id codigoNatureza);
QString UFCliente(platform::Id codigoCliente);
int LiberaVencimentoPagar(const QString &numeroTitulo, const QString &usuarioLiberado, const QDate &dataVencimento,
                          platform::Id codigoFornecedor, platform::Id codigoEmpresa);
QString FormataNumeroTituloReceber(const QString &numeroTitulo, const QString &separador, const QString &formato,
                                   int parcela, platform::Id codigoEmpresa);
bool TributacaoMonofasica(const QString &codigoSituacaoTributaria);
int ProdutoTributacaoMonofasica(const QString &tipo, platform::Id sequencialProduto);
QString UnidadeTributavel(platform::Id sequencialProduto);
int SomaIPIBaseICMS(const QString &codigoProduto, platform::Id codigoCliente, platform::Id sequencialCategoriaPedido);
