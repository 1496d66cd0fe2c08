#include "U_DataSetJSON.h"

#include "db/Dataset.h"
#include "db/Field.h"

#include <limits>
#include <vector>

using platform::db::Field;
using platform::db::FieldType;

namespace {

// Exact numbers ride in the tree as binary values of this subtype holding their digits.
constexpr std::uint64_t kSubtipoNumeroExato = 0x4e554d; // "NUM"

void Escreve(const nlohmann::ordered_json &j, std::string &saida)
{
    switch (j.type()) {
    case nlohmann::ordered_json::value_t::object: {
        saida += '{';
        bool primeiro = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!primeiro)
                saida += ',';
            primeiro = false;
            saida += nlohmann::ordered_json(it.key()).dump();
            saida += ':';
            Escreve(it.value(), saida);
        }
        saida += '}';
        break;
    }
    case nlohmann::ordered_json::value_t::array: {
        saida += '[';
        bool primeiro = true;
        for (const auto &item : j) {
            if (!primeiro)
                saida += ',';
            primeiro = false;
            Escreve(item, saida);
        }
        saida += ']';
        break;
    }
    case nlohmann::ordered_json::value_t::binary:
        if (j.get_binary().has_subtype() && j.get_binary().subtype() == kSubtipoNumeroExato) {
            saida.append(j.get_binary().begin(), j.get_binary().end());
            break;
        }
        [[fallthrough]];
    default: saida += j.dump();
    }
}

} // namespace

nlohmann::ordered_json NumeroJSON(const platform::Decimal &valor)
{
    const platform::Decimal curto = valor.normalized();
    if (curto.scale() == 0 && curto.mantissa() <= std::numeric_limits<qint64>::max() &&
        curto.mantissa() >= std::numeric_limits<qint64>::min())
        return qint64(curto.mantissa());
    const QByteArray texto = curto.toUtf8();
    return nlohmann::ordered_json::binary(std::vector<std::uint8_t>(texto.begin(), texto.end()), kSubtipoNumeroExato);
}

nlohmann::ordered_json NumeroJSON(const QVariant &valor)
{
    if (valor.isNull())
        return 0;
    return NumeroJSON(platform::db::variantToDecimal(valor));
}

std::string TextoJSON(const nlohmann::ordered_json &documento)
{
    std::string saida;
    Escreve(documento, saida);
    return saida;
}

namespace {

nlohmann::ordered_json Valor(const Field &f)
{
    const QVariant v = f.value();
    switch (f.dataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD: return NumeroJSON(v);
    case FieldType::Boolean: return !v.isNull() && v.toBool();
    case FieldType::Date:
        if (v.isNull())
            return nullptr;
        return f.asDateTime().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    case FieldType::DateTime:
        if (v.isNull())
            return nullptr;
        return f.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    default: return f.asString().toStdString();
    }
}

} // namespace

nlohmann::ordered_json RegistroParaJSON(const platform::db::Dataset &DataSet)
{
    nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
    for (const Field *f : DataSet.fields())
        objeto[f->fieldName().toLower().toStdString()] = Valor(*f);
    return objeto;
}

nlohmann::ordered_json RegistrosParaJSON(platform::db::Dataset &DataSet)
{
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (platform::db::RecordWalk w(DataSet); w.next();)
        lista.push_back(RegistroParaJSON(DataSet));
    return lista;
}
