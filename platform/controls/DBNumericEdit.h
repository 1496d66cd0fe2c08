#pragma once
// A numeric edit box: right-aligned, a fixed number of decimals, the display format while not
// focused and the plain number while typing. Bound to a field or used on its own (value()).
#include "controls/DBEdit.h"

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
    std::optional<double> value() const;
    void setValue(std::optional<double> v);

protected:
    void writeField(db::Field &field) override;
    QString fieldEditText(const db::Field &field) const override;
    QString fieldDisplayText(const db::Field &field) const override;
    void reformatUnbound() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::optional<double> parse(const QString &text) const;
    double rounded(double v) const;
    int m_decimals = 2;
    QString m_displayFormat;
    std::optional<double> m_value; // unbound value
};

} // namespace platform::controls
