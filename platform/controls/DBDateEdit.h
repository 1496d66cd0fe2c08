#pragma once
// A date edit box: the date typed as "dd/mm/yyyy" in its mask, or picked from a calendar that
// opens from the box's button (or Alt+Down). Bound to a field or used on its own (date()).
#include "controls/DBEdit.h"

#include <QDate>

class QCalendarWidget;

namespace platform::controls {

class DBDateEdit : public LineEditControl {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr, const QString &name = {});

    // The date typed or shown (a null date for an empty box); raises for a text that is no date.
    QDate date() const;
    void setDate(const QDate &d);
    void clearDate() { setDate(QDate()); }

    void showCalendar();

protected:
    void writeField(db::Field &field) override;
    QString fieldEditText(const db::Field &field) const override;
    QString fieldDisplayText(const db::Field &field) const override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QDate parse(const QString &text) const;
    QString textOf(const QDate &d) const;
    QAction *m_button = nullptr;
};

} // namespace platform::controls
