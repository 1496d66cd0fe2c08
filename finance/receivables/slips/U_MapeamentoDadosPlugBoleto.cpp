/*
 * Turns dataset rows into the JSON text of two request bodies, steered by mapping lists that tie a
 * column to a JSON key and a value type. CriaListasPlugBoleto builds the two global lists and has
 * to run before other code uses them; LiberaListasPlugBoleto deletes them and resets the pointers.
 * MontarJSONBoletos walks a whole dataset while MontarJSONImpressao reads just the current row,
 * and both pass each row to ObjetoDaLinha. That function looks up each item's column and lets the
 * JSON type decide how the value is written, what a missing column gives, and whether the key is
 * left out.
 */
#include "U_MapeamentoDadosPlugBoleto.h"

#include "U_PlugBoleto.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Query.h"

using platform::db::Field;
using platform::db::FieldType;
using json = nlohmann::ordered_json;

const TListaMapeamento *ListaMapeamentoBoleto = nullptr;
const TListaMapeamento *ListaMapeamentoImpressao = nullptr;

namespace {

// Keys with an empty column name still reach the request: as text items they are written as "".
struct Item {
    const char16_t *chave;
    const char16_t *coluna; // empty: a key no column feeds
};

// The registration request, in the order the service documents its keys. Every item is a
// text but the title's value.
constexpr Item kItensBoleto[] = {
    {u"TituloLocalPagamento", u"LOCAL_PAGAMENTO"},
    {u"CedenteContaNumero", u"CONTA_CORRENTE_DEFAULT"},
    {u"CedenteContaNumeroDV", u"DIGITO_CONTA_CORRENTE_DEFAULT"},
    {u"CedenteConvenioNumero", u"ID_ESPECIE_COBRANCA"},
    {u"CedenteContaCodigoBanco", u"CODIGO_BANCO"},
    {u"SacadoCPFCNPJ", u"CNPJ_CLIENTE"},
    {u"SacadoEmail", u"EMAIL_FINANCEIRO"},
    {u"SacadoEnderecoNumero", u"ENDERECO_NUMERO_PLUGBOLETO"},
    {u"SacadoEnderecoBairro", u"BAIRRO"},
    {u"SacadoEnderecoCep", u"CEP"},
    {u"SacadoEnderecoCidade", u"CIDADE"},
    {u"SacadoEnderecoComplemento", u"COMPLEMENTO_CEDENTE"},
    {u"SacadoEnderecoLogradouro", u"ENDERECO"},
    {u"SacadoEnderecoPais", u"SacadoEnderecoPais"},
    {u"SacadoEnderecoUf", u"UF"},
    {u"SacadoNome", u"NOME_CLIENTE"},
    {u"SacadoTelefone", u"SacadoTelefone"},
    {u"SacadoCelular", u"SacadoCelular"},
    {u"TituloDataEmissao", u"DATA_EMISSAO"},
    {u"TituloDataVencimento", u"DATA_VENCIMENTO"},
    {u"TituloNossoNumero", u"NUMERO_TITULO_BANCO"},
    {u"TituloNumeroDocumento", u"NUMERO_TITULO"},
    {u"TituloValor", u"VALOR"},
    {u"TituloAceite", u"ACEITE_COBRANCA"},
    {u"TituloDocEspecie", u"TituloDocEspecie"},
    {u"TituloCodDesconto", u""},
    {u"TituloDataDesconto", u"DATA_DESCONTO"},
    {u"TituloValorDescontoTaxa", u"DESCONTO"},
    {u"TituloCodDesconto2", u""},
    {u"TituloDataDesconto2", u""},
    {u"TituloValorDescontoTaxa2", u""},
    {u"TituloCodigoJuros", u""},
    {u"TituloDataJuros", u""},
    {u"TituloValorJuros", u""},
    {u"TituloCodigoMulta", u"TituloCodigoMulta"},
    {u"TituloDataMulta", u"TituloDataMulta"},
    {u"TituloValorMultaTaxa", u"MULTA"},
    {u"TituloCodProtesto", u"TituloCodProtesto"},
    {u"TituloPrazoProtesto", u"DIAS_PROTESTO"},
    {u"TituloCodBaixaDevolucao", u""},
    {u"TituloPrazoBaixa", u""},
    {u"TituloSacadorAvalista", u""},
    {u"TituloSacadorAvalistaEndereco", u""},
    {u"TituloSacadorAvalistaCidade", u""},
    {u"TituloSacadorAvalistaCEP", u""},
    {u"TituloSacadorAvalistaUF", u""},
    {u"TituloInscricaoSacadorAvalista", u""},
    {u"TituloEmissaoBoleto", u""},
    {u"TituloCategoria", u""},
    {u"TituloPostagemBoleto", u""},
    {u"TituloCodEmissaoBloqueto", u""},
    {u"TituloOutrosAcrescimos", u""},
    {u"TituloInformacoesAdicionais", u""},
    {u"TituloInstrucoes", u""},
    {u"TituloParcela", u""},
    {u"TituloVariacaoCarteira", u""},
    {u"TituloCodigoReferencia", u""},
    {u"TituloTipoCobranca", u""},
};
// Adding or removing an item breaks the build until this number is changed too, so the list cannot
// change size unnoticed.
static_assert(std::size(kItensBoleto) == 58);

std::string utf8(const QString &texto)
{
    return texto.toStdString();
}

// The value of an item whose column the row lacks (or that names none); nullopt writes no key.
json valorNaoEncontrado(TJSONTipoCampo tipo)
{
    // A missing column still produces its key, with a neutral value of the item's type: "" for
    // text, false, 0, or null for dates.
    switch (tipo) {
    case TJSONTipoCampo::tpString: return "";
    case TJSONTipoCampo::tpBoolean: return false;
    case TJSONTipoCampo::tpDate:
    case TJSONTipoCampo::tpDateTime: return nullptr;
    case TJSONTipoCampo::tpNumeric:
    case TJSONTipoCampo::tpInteger:
    case TJSONTipoCampo::tpMoney: return 0;
    }
    return nullptr;
}

// The value of a found column; false when the item writes no key for such a column.
bool valorEncontrado(const Field &campo, TJSONTipoCampo tipo, json &valor)
{
    using namespace mapeamento_plug_boleto;
    // The JSON type of the item, not the column's own type, leads here; the column type only
    // decides inside the numeric and money cases.
    switch (tipo) {
    // A null column becomes "". Only the capital Á is replaced, by A; other accented letters go
    // out unchanged.
    case TJSONTipoCampo::tpString: valor = utf8(TextoDaColuna(campo).replace(u'Á', u'A')); return true;
    case TJSONTipoCampo::tpNumeric:
        // A column with decimals is sent as text, one without as a JSON number, and a column that
        // is neither, such as a text column, drops the key.
        if (ColunaFracionaria(campo)) {
            valor = utf8(TextoDaColuna(campo));
            return true;
        }
        if (ColunaInteira(campo)) {
            valor = campo.asLargeInt();
            return true;
        }
        return false;
    // Null counts as 0 here and as false in the boolean case below, so neither type ever writes a
    // JSON null for a found column.
    case TJSONTipoCampo::tpInteger: valor = campo.isNull() ? 0 : campo.asLargeInt(); return true;
    case TJSONTipoCampo::tpBoolean: valor = !campo.isNull() && campo.asBoolean(); return true;
    case TJSONTipoCampo::tpDate:
    case TJSONTipoCampo::tpDateTime:
        // The text form is used only to detect a null or blank column, which gives a JSON null;
        // the value itself is formatted from the date.
        if (TextoDaColuna(campo).trimmed().isEmpty())
            valor = nullptr;
        else
            valor = utf8(campo.asDateTime().toString(tipo == TJSONTipoCampo::tpDate
                                                         ? QStringLiteral("dd-MM-yyyy")
                                                         : QStringLiteral("dd-MM-yyyy'T'HH:mm:ss.zzz")));
        return true;
    case TJSONTipoCampo::tpMoney:
        // Money demands a column with decimals: an integer or text column makes the item disappear
        // from the object instead of being converted.
        if (!ColunaFracionaria(campo))
            return false;
        valor = utf8(platform::formatDecimal(QStringLiteral("#,##0.00"), campo.asDecimal()));
        return true;
    }
    return false;
}

} // namespace

namespace mapeamento_plug_boleto {

// A BCD column is judged by its scale: scale 2 counts as fractional, scale 0 falls to
// ColunaInteira. No column satisfies both tests, and text or date columns satisfy neither.
bool ColunaFracionaria(const Field &campo)
{
    return campo.dataType() == FieldType::Float || (campo.dataType() == FieldType::BCD && campo.scale() != 0);
}

bool ColunaInteira(const Field &campo)
{
    switch (campo.dataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint: return true;
    case FieldType::BCD: return campo.scale() == 0;
    default: return false;
    }
}

QString TextoDaColuna(const Field &campo)
{
    // Null is handled before the type switch, so every column type gives empty text for it.
    if (campo.isNull())
        return {};
    switch (campo.dataType()) {
    case FieldType::BCD:
    case FieldType::Float: return platform::decimalToText(campo.asDecimal());
    case FieldType::Date: return campo.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime: {
        const QDateTime v = campo.asDateTime();
        const QString data = v.date().toString(QStringLiteral("dd/MM/yyyy"));
        // Midnight is taken as "no time": 5 March 2024 at 00:00:00 gives "05/03/2024", at 14:30 it
        // gives "05/03/2024 14:30:00".
        return v.time() == QTime(0, 0) ? data : data + u' ' + v.time().toString(QStringLiteral("HH:mm:ss"));
    }
    default: return campo.asString();
    }
}

json ObjetoDaLinha(const platform::db::Dataset &linha, const TListaMapeamento &mapeamento)
{
    // The ordered JSON type keeps keys in insertion order, so the object follows the mapping list.
    // A key repeated in the list would overwrite the earlier value but keep its first position.
    json objeto = json::object();
    for (int i = 0; i < mapeamento.Count(); ++i) {
        const TDeDadosParaJSON &item = *mapeamento.Objects(i);
        const std::string chave = utf8(item.NomeColunaAPI());
        // A blank column name skips the lookup and is treated exactly like a column the row lacks.
        const Field *campo =
            item.NomeColunaDataSet().trimmed().isEmpty() ? nullptr : linha.findField(item.NomeColunaDataSet());
        if (!campo) {
            objeto[chave] = valorNaoEncontrado(item.TipoDoCampoJSON());
            continue;
        }
        json valor;
        // When the conversion refuses the column, the key is not written at all, unlike the
        // missing-column case above.
        if (valorEncontrado(*campo, item.TipoDoCampoJSON(), valor))
            objeto[chave] = std::move(valor);
    }
    return objeto;
}

} // namespace mapeamento_plug_boleto

void CriaListasPlugBoleto()
{
    // Freeing first lets this be called again without leaking the previous lists. Pointers taken
    // from the globals earlier are invalid afterwards.
    LiberaListasPlugBoleto();
    auto boleto = std::make_unique<TListaMapeamento>();
    for (const Item &item : kItensBoleto) {
        const QString chave = QString::fromUtf16(item.chave);
        // Adiciona takes the column before the key, the reverse of Item. Since all items but one
        // are text, date columns such as DATA_VENCIMENTO are sent in the "dd/MM/yyyy" form of
        // TextoDaColuna, not in the "dd-MM-yyyy" form of the date types.
        boleto->Adiciona(QString::fromUtf16(item.coluna), chave,
                         chave == u"TituloValor" ? TJSONTipoCampo::tpMoney : TJSONTipoCampo::tpString);
    }
    auto impressao = std::make_unique<TListaMapeamento>();
    // As an integer item, a null or missing column sends 0.
    impressao->Adiciona(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"), QStringLiteral("TipoImpressao"),
                        TJSONTipoCampo::tpInteger);
    // The globals are set only once both lists are complete; an exception before this point frees
    // the partial lists and leaves both pointers null.
    ListaMapeamentoBoleto = boleto.release();
    ListaMapeamentoImpressao = impressao.release();
}

void LiberaListasPlugBoleto()
{
    // Deleting a null pointer does nothing, and the reset to null makes a second call harmless.
    delete ListaMapeamentoBoleto;
    ListaMapeamentoBoleto = nullptr;
    delete ListaMapeamentoImpressao;
    ListaMapeamentoImpressao = nullptr;
}

QString MontarJSONBoletos(platform::db::Dataset *ATitulos, const TListaMapeamento &AMapeamento,
                          platform::db::Query *AObservacao)
{
    if (!ATitulos)
        return {};
    json titulos = json::array();
    // The walk leaves the dataset past its last row, so a caller that still needs the rows must go
    // back to the first one, as EnviarBoletosPlugBoleto does.
    for (ATitulos->first(); !ATitulos->eof(); ATitulos->next()) {
        json objeto = mapeamento_plug_boleto::ObjetoDaLinha(*ATitulos, AMapeamento);
        if (AObservacao)
            for (const auto &[chave, linha] : plug_boleto::ChavesMensagem(*ATitulos, *AObservacao))
                objeto[utf8(chave)] = utf8(linha);
        titulos.push_back(std::move(objeto));
    }
    // Compact output without line breaks. Invalid UTF-8 bytes are replaced instead of making dump
    // throw.
    return QString::fromStdString(titulos.dump(-1, ' ', false, json::error_handler_t::replace));
}

QString MontarJSONImpressao(platform::db::Dataset *ATitulos, const TListaMapeamento &AMapeamento,
                            const QStringList &AIds)
{
    if (!ATitulos)
        return {};
    // The dataset is not moved: the caller chooses the row that supplies the mapped keys.
    json objeto = mapeamento_plug_boleto::ObjetoDaLinha(*ATitulos, AMapeamento);
    json ids = json::array();
    // Each id is copied because remove changes it: "12" with quotes around it is sent as plain 12
    // inside the JSON string. An empty list gives an empty array.
    for (QString id : AIds)
        ids.push_back(utf8(id.remove(u'"')));
    objeto["Boletos"] = std::move(ids);
    return QString::fromStdString(objeto.dump(-1, ' ', false, json::error_handler_t::replace));
}
