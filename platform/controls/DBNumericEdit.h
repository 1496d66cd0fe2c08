#pragma once
// A numeric edit box: right-aligned, a fixed number of decimals, the display format while not
// focused and the plain number while typing. Bound to a field or used on its own (value()). What
// is typed is read exactly and rounded to the decimals half away from zero, never through double.
#include "controls/DBEdit.h"
#include "core/Decimal.h"
#include "core/Id.h"

#include <optional>

namespace platform::controls {

class DBNumericEdit : public LineEditControl {
    Q_OBJECT
public:
    explicit DBNumericEdit(QWidget *parent = nullptr, const QString &name = {});

    int decimals() const { return m_decimals; }
    void setDecimals(int d);
    // Empty: grouped thousands with `decimals` decimals ("#,##0.00").
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f);
    QString effectiveFormat() const;

    // The value typed or shown (nothing for an empty box); rounded to the decimals.
    std::optional<Decimal> value() const;
    void setValue(std::optional<Decimal> v);
    // A value as a lookup or a field gives it (Null empties the box), taken exactly.
    void setValue(const QVariant &v);
    void setValue(qint64 v) { setValue(std::optional<Decimal>(Decimal(v))); }
    // A double says nothing exact: pass its text or a Decimal.
    template <typename F, std::enable_if_t<std::is_floating_point_v<F>, int> = 0>
    void setValue(F) = delete;
    // The value as a key or code (0 for an empty box); decimals are dropped.
    Id idValue() const;

protected:
    void writeField(db::Field &field) override;
    QString fieldEditText(const db::Field &field) const override;
    QString fieldDisplayText(const db::Field &field) const override;
    void reformatUnbound() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::optional<Decimal> parse(const QString &text) const;
    Decimal rounded(const Decimal &v) const;
    int m_decimals = 2;
    QString m_displayFormat;
    std::optional<Decimal> m_value; // unbound value
};

} // namespace platform::controls
