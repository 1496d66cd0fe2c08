#include "U_DataSetJSON.h"

#include "core/Currency.h"
#include "db/Dataset.h"
#include "db/Field.h"

using platform::db::Field;
using platform::db::FieldType;

namespace {

// A number as JSON: whole values as integers, amounts through their exact decimal text.
nlohmann::ordered_json Numero(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (platform::isCurrency(v)) {
        const platform::Currency c = v.value<platform::Currency>();
        if (c.units() % platform::Currency::kScale == 0)
            return c.units() / platform::Currency::kScale;
        return nlohmann::ordered_json::parse(c.toString().toStdString());
    }
    bool inteiro = false;
    const qlonglong n = v.toLongLong(&inteiro);
    const double d = v.toDouble();
    if (inteiro && double(n) == d)
        return n;
    return d;
}

nlohmann::ordered_json Valor(const Field &f)
{
    const QVariant v = f.value();
    switch (f.dataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD:
        return Numero(v);
    case FieldType::Boolean:
        return !v.isNull() && v.toBool();
    case FieldType::Date:
        if (v.isNull())
            return nullptr;
        return f.asDateTime().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    case FieldType::DateTime:
        if (v.isNull())
            return nullptr;
        return f.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    default:
        return f.asString().toStdString();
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
