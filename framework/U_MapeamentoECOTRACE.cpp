/*
 * Builds eight tables that pair a dataset column name with the name of a JSON field and its type,
 * and publishes each through a global pointer to const. The lists are owned by a private array and
 * the globals merely point into it, so building and freeing must change both together. Creation
 * begins by freeing, which makes a second call rebuild everything from empty. Readers may use the
 * globals between the two calls and must not keep a pointer across either of them.
 */
#include "U_MapeamentoECOTRACE.h"

#include <array>

// These point at lists owned by the array below and own nothing themselves. They are null before
// the first build and after a release, so code that may run outside that span has to test them.
const TListaMapeamento *ListaEscalaAbateECOTRACE = nullptr;
const TListaMapeamento *ListaNotasProdutorECOTRACE = nullptr;
const TListaMapeamento *ListaClassificacaoCarcacaECOTRACE = nullptr;
const TListaMapeamento *ListaPesagemLoteECOTRACE = nullptr;
const TListaMapeamento *ListaPesagemECOTRACE = nullptr;
const TListaMapeamento *ListaCarcacaLoteECOTRACE = nullptr;
const TListaMapeamento *ListaFornecedorLoteECOTRACE = nullptr;
const TListaMapeamento *ListaLadoCarcacaECOTRACE = nullptr;

namespace {
// The owners of the lists, in the order they are built.
std::array<std::unique_ptr<TListaMapeamento>, 8> &listas()
{
    // A local static is built on the first call, so the array exists even when the lists are
    // created during the start-up of another unit. Lists not released by then are destroyed with
    // it at exit.
    static std::array<std::unique_ptr<TListaMapeamento>, 8> donos;
    return donos;
}

// Fills slot i and hands out the same list twice: the global sees it as const, while the returned
// pointer lets the builder add entries. Each slot number may be used once per build, since a
// second use would destroy the first list and leave its global dangling. The number must stay
// below the array's size of 8, because operator[] does not check it.
TListaMapeamento *nova(size_t i, const TListaMapeamento *&global)
{
    listas()[i] = std::make_unique<TListaMapeamento>();
    global = listas()[i].get();
    return listas()[i].get();
}
} // namespace

void CriaListasECOTRACE()
{
    // Nulls every global before new lists are put in place, so none is left pointing to a list
    // that nova has just replaced.
    LiberaListasECOTRACE();

    // In each entry the first name is the dataset column, the second the name the service expects,
    // and the last says how the value is typed in JSON. For instance, DATA_ABATE goes out as
    // dt_abate and is typed as a date.
    TListaMapeamento *EscalaAbateECOTRACE = nova(0, ListaEscalaAbateECOTRACE);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("NUMERO_ORDEM_PRODUCAO"), QStringLiteral("nr_op"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("DATA_ABATE"), QStringLiteral("dt_abate"), TJSONTipoCampo::tpDate);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("CNPJ_FRIGORIFICO"), QStringLiteral("cnpj_emp_destino"), TJSONTipoCampo::tpString);
    // The address fields starting with faz_ take the columns prefixed PROPRIEDADE_, and those
    // starting with prod_ further down take ENDERECO, CIDADE, UF and CEP. The two groups look
    // alike, so take care not to cross them.
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("PROPRIEDADE_RURAL"), QStringLiteral("faz_nome"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("NUMERO_CAR"), QStringLiteral("faz_num_car"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("INCRA"), QStringLiteral("faz_num_incra"), TJSONTipoCampo::tpString);
    // The blank is not a key: it occurs five times in this list, so such entries can be told apart
    // by their JSON name only.
    EscalaAbateECOTRACE->Adiciona(QStringLiteral(" "), QStringLiteral("faz_num_lar_lau"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral(" "), QStringLiteral("faz_num_licenca_ambiental"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral(" "), QStringLiteral("faz_num_licenca_operacao"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("NIRF"), QStringLiteral("faz_num_nirf"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral(" "), QStringLiteral("faz_num_sisbov"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("PROPRIEDADE_ENDERECO"), QStringLiteral("faz_endereco"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("PROPRIEDADE_CIDADE"), QStringLiteral("faz_cidade"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("PROPRIEDADE_ESTADO"), QStringLiteral("faz_estado"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("PROPRIEDADE_CEP"), QStringLiteral("faz_cep"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("ID_LOTE_ECOTRACE"), QStringLiteral("nr_lote_abate"), TJSONTipoCampo::tpString);
    // SEQUENCIA feeds nr_escala_abate here, as text. In the weighing lists further down a column
    // of that name feeds in_nr_sequencial as an integer, so an entry cannot be carried from one
    // list to another by its column name.
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("SEQUENCIA"), QStringLiteral("nr_escala_abate"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("SEQUENCIA_INICIAL_LOTE"), QStringLiteral("nr_seq_abate"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("CURRAIS"), QStringLiteral("nr_currais"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("SIGLA"), QStringLiteral("mercado"), TJSONTipoCampo::tpString);
    // The one integer of this list; other numbers here, such as the lot and the sequence, go as
    // text.
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("QUANTIDADE"), QStringLiteral("qtde"), TJSONTipoCampo::tpInteger);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("ESPECIE"), QStringLiteral("tipo_animal"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("GTAS"), QStringLiteral("gtas"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("NOME_PRODUTOR"), QStringLiteral("prod_nome_razaosocial"), TJSONTipoCampo::tpString);
    // Despite its column name this value goes to a prod_ field, not to one of the faz_ fields.
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("CNPJ_PROPRIEDADE"), QStringLiteral("prod_cpf_cnpj"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("INSCRICAO_PRODUTOR"), QStringLiteral("prod_num_ie"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("NUMERO_RG"), QStringLiteral("prod_rg"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("RG_ORGAO_EMISSOR"), QStringLiteral("prod_rg_orgaoemissor"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("DATA_NASCIMENTO_FORNECEDOR"), QStringLiteral("prod_dt_nascimento"), TJSONTipoCampo::tpDate);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("ENDERECO"), QStringLiteral("prod_endereco"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("CIDADE"), QStringLiteral("prod_cidade"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("UF"), QStringLiteral("prod_estado"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("CEP"), QStringLiteral("prod_cep"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("E_MAIL"), QStringLiteral("prod_email"), TJSONTipoCampo::tpString);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral(" "), QStringLiteral("dt_alteracao_escala"), TJSONTipoCampo::tpDate);
    EscalaAbateECOTRACE->Adiciona(QStringLiteral("NUMERO_MONITORAMENTO_TAC"), QStringLiteral("id_monitoramento"), TJSONTipoCampo::tpString);

    TListaMapeamento *NotasProdutorECOTRACE = nova(1, ListaNotasProdutorECOTRACE);
    NotasProdutorECOTRACE->Adiciona(QStringLiteral("CHAVE_ACESSO"), QStringLiteral("chave"), TJSONTipoCampo::tpString);
    NotasProdutorECOTRACE->Adiciona(QStringLiteral("NUMERO_NOTA_FISCAL_PRODUTOR"), QStringLiteral("numero"), TJSONTipoCampo::tpString);
    NotasProdutorECOTRACE->Adiciona(QStringLiteral("SERIE"), QStringLiteral("serie"), TJSONTipoCampo::tpString);

    // The columns of this dataset are in lower case, and most service names are the column name
    // with in_ in front. The exceptions have to be watched, such as id_contusao to
    // in_flag_contusao, data_abate to in_dt_abate and id_escala_abate to in_nr_escala_abate.
    TListaMapeamento *ClassificacaoCarcacaECOTRACE = nova(2, ListaClassificacaoCarcacaECOTRACE);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_acabamento"), QStringLiteral("in_id_acabamento"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_conformacao"), QStringLiteral("in_id_conformacao"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_contusao"), QStringLiteral("in_flag_contusao"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("data_abate"), QStringLiteral("in_dt_abate"), TJSONTipoCampo::tpDate);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_destino_abate"), QStringLiteral("in_id_destino_abate"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_destino_mercado"), QStringLiteral("in_id_destino_mercado"), TJSONTipoCampo::tpNumeric);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("st_genero_animal"), QStringLiteral("in_st_genero_animal"), TJSONTipoCampo::tpString);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("st_forn_cpf_cnpj"), QStringLiteral("in_st_forn_cpf_cnpj"), TJSONTipoCampo::tpString);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_escala_abate"), QStringLiteral("in_nr_escala_abate"), TJSONTipoCampo::tpInteger);
    // An identifier typed as text, while the other id_ columns of this list are integers or, for
    // id_destino_mercado, numeric.
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_empresa_abate"), QStringLiteral("in_id_empresa_abate"), TJSONTipoCampo::tpString);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("st_forn_ie"), QStringLiteral("in_st_forn_ie"), TJSONTipoCampo::tpString);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_status_integracao"), QStringLiteral("in_id_status_integracao"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("nr_banda"), QStringLiteral("in_nr_banda"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_maturidade"), QStringLiteral("in_id_maturidade"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("nr_lote_abate"), QStringLiteral("in_nr_lote_abate"), TJSONTipoCampo::tpString);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("id_raca"), QStringLiteral("in_id_raca"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("nr_sequencial"), QStringLiteral("in_nr_sequencial"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("nr_sequencial_final"), QStringLiteral("in_nr_sequencial_final"), TJSONTipoCampo::tpInteger);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("st_sisbov"), QStringLiteral("in_st_sisbov"), TJSONTipoCampo::tpString);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("st_chip"), QStringLiteral("in_st_chip"), TJSONTipoCampo::tpString);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("peso"), QStringLiteral("in_peso"), TJSONTipoCampo::tpNumeric);
    // The column already carries the prefix, so both names are the same.
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("in_dif"), QStringLiteral("in_dif"), TJSONTipoCampo::tpString);
    ClassificacaoCarcacaECOTRACE->Adiciona(QStringLiteral("cod_barra_ind"), QStringLiteral("in_cod_barra_ind"), TJSONTipoCampo::tpString);

    // The entries of the plain weighing list below plus the lot. The two lists are written out
    // separately, so a change to a shared entry has to be made in both.
    TListaMapeamento *PesagemLoteECOTRACE = nova(3, ListaPesagemLoteECOTRACE);
    PesagemLoteECOTRACE->Adiciona(QStringLiteral("DATA_ABATE"), QStringLiteral("in_dt_abate"), TJSONTipoCampo::tpDate);
    PesagemLoteECOTRACE->Adiciona(QStringLiteral("SEQUENCIA"), QStringLiteral("in_nr_sequencial"), TJSONTipoCampo::tpInteger);
    PesagemLoteECOTRACE->Adiciona(QStringLiteral("CARCACA"), QStringLiteral("in_nr_banda"), TJSONTipoCampo::tpInteger);
    PesagemLoteECOTRACE->Adiciona(QStringLiteral("PESO"), QStringLiteral("in_peso"), TJSONTipoCampo::tpNumeric);
    PesagemLoteECOTRACE->Adiciona(QStringLiteral("ID_LOTE_ECOTRACE"), QStringLiteral("in_nr_lote_abate"), TJSONTipoCampo::tpString);

    TListaMapeamento *PesagemECOTRACE = nova(4, ListaPesagemECOTRACE);
    PesagemECOTRACE->Adiciona(QStringLiteral("DATA_ABATE"), QStringLiteral("in_dt_abate"), TJSONTipoCampo::tpDate);
    PesagemECOTRACE->Adiciona(QStringLiteral("SEQUENCIA"), QStringLiteral("in_nr_sequencial"), TJSONTipoCampo::tpInteger);
    PesagemECOTRACE->Adiciona(QStringLiteral("CARCACA"), QStringLiteral("in_nr_banda"), TJSONTipoCampo::tpInteger);
    PesagemECOTRACE->Adiciona(QStringLiteral("PESO"), QStringLiteral("in_peso"), TJSONTipoCampo::tpNumeric);

    // The same entries as the weighing list with the lot, but without the weight. CARCACA feeds
    // in_nr_banda in all three.
    TListaMapeamento *CarcacaLoteECOTRACE = nova(5, ListaCarcacaLoteECOTRACE);
    CarcacaLoteECOTRACE->Adiciona(QStringLiteral("DATA_ABATE"), QStringLiteral("in_dt_abate"), TJSONTipoCampo::tpDate);
    CarcacaLoteECOTRACE->Adiciona(QStringLiteral("SEQUENCIA"), QStringLiteral("in_nr_sequencial"), TJSONTipoCampo::tpInteger);
    CarcacaLoteECOTRACE->Adiciona(QStringLiteral("CARCACA"), QStringLiteral("in_nr_banda"), TJSONTipoCampo::tpInteger);
    CarcacaLoteECOTRACE->Adiciona(QStringLiteral("ID_LOTE_ECOTRACE"), QStringLiteral("in_nr_lote_abate"), TJSONTipoCampo::tpString);

    // Here the service names start with v_ instead of in_, and forn_nfs becomes v_forn_nfes.
    TListaMapeamento *FornecedorLoteECOTRACE = nova(6, ListaFornecedorLoteECOTRACE);
    FornecedorLoteECOTRACE->Adiciona(QStringLiteral("data_abate"), QStringLiteral("v_dt_abate"), TJSONTipoCampo::tpDate);
    FornecedorLoteECOTRACE->Adiciona(QStringLiteral("st_forn_cpf_cnpj"), QStringLiteral("v_forn_cpf_cnpj"), TJSONTipoCampo::tpString);
    FornecedorLoteECOTRACE->Adiciona(QStringLiteral("st_forn_ie"), QStringLiteral("v_forn_ie"), TJSONTipoCampo::tpString);
    FornecedorLoteECOTRACE->Adiciona(QStringLiteral("forn_nfs"), QStringLiteral("v_forn_nfes"), TJSONTipoCampo::tpString);
    FornecedorLoteECOTRACE->Adiciona(QStringLiteral("nr_lote_abate"), QStringLiteral("v_nr_lote_abate"), TJSONTipoCampo::tpString);
    FornecedorLoteECOTRACE->Adiciona(QStringLiteral("nr_sequencial"), QStringLiteral("v_nr_sequencial"), TJSONTipoCampo::tpInteger);
    FornecedorLoteECOTRACE->Adiciona(QStringLiteral("nr_sequencial_final"), QStringLiteral("v_nr_sequencial_final"), TJSONTipoCampo::tpInteger);
    FornecedorLoteECOTRACE->Adiciona(QStringLiteral("id_escala_abate"), QStringLiteral("v_nr_escala_abate"), TJSONTipoCampo::tpInteger);

    // This list sends in_nr_lado where the weighing lists send in_nr_banda, and its date column is
    // dt_abate, not data_abate as in the two other lists with lower-case columns.
    TListaMapeamento *LadoCarcacaECOTRACE = nova(7, ListaLadoCarcacaECOTRACE);
    LadoCarcacaECOTRACE->Adiciona(QStringLiteral("dt_abate"), QStringLiteral("in_dt_abate"), TJSONTipoCampo::tpDate);
    LadoCarcacaECOTRACE->Adiciona(QStringLiteral("nr_sequencial"), QStringLiteral("in_nr_sequencial"), TJSONTipoCampo::tpInteger);
    LadoCarcacaECOTRACE->Adiciona(QStringLiteral("nr_lote_abate"), QStringLiteral("in_nr_lote_abate"), TJSONTipoCampo::tpString);
    LadoCarcacaECOTRACE->Adiciona(QStringLiteral("nr_lado"), QStringLiteral("in_nr_lado"), TJSONTipoCampo::tpInteger);
}

void LiberaListasECOTRACE()
{
    // Holds the addresses of the globals, so that the loop can reset the pointers themselves. A
    // list added to the array needs its global here as well, or that global would dangle after a
    // release.
    const TListaMapeamento **globais[] = {&ListaEscalaAbateECOTRACE,    &ListaNotasProdutorECOTRACE,
                                          &ListaClassificacaoCarcacaECOTRACE, &ListaPesagemLoteECOTRACE,
                                          &ListaPesagemECOTRACE,        &ListaCarcacaLoteECOTRACE,
                                          &ListaFornecedorLoteECOTRACE, &ListaLadoCarcacaECOTRACE};
    // The globals are cleared before the lists are destroyed, so no global points to a freed list
    // in between.
    for (const TListaMapeamento **g : globais)
        *g = nullptr;
    // Resetting an empty slot does nothing, so a release before the first build, or a second one
    // in a row, has no effect.
    for (auto &lista : listas())
        lista.reset(); // each item first, then the list
}
