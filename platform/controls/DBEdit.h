#pragma once
// One-line data-aware edit boxes. `LineEditControl` is their common part (display text while
// the box is not focused, edit text while it is, write on leaving or when the record posts);
// `DBEdit` is the edit box of a text or number field with case conversion, maximum length and
// the ERP's edit masks.
#include "controls/DataControl.h"

#include <QLineEdit>

namespace platform::controls {

class LineEditControl : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;
    explicit LineEditControl(QWidget *parent = nullptr, const QString &name = {});

protected:
    void showField(db::Field *field) override;
    void setEditable(bool editable) override;
    void focusChanged(bool focused) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool event(QEvent *e) override;

    // The text shown while editing and while not; by default the field's own texts.
    virtual QString fieldEditText(const db::Field &field) const;
    virtual QString fieldDisplayText(const db::Field &field) const;
    // The text to show for an unbound control after leaving it (unchanged by default).
    virtual void reformatUnbound() {}
    void setShownText(const QString &text);

private:
    void userEdited();
    bool m_settingText = false;
};

enum class CharCase { Normal, UpperCase, LowerCase };

// An edit mask in the ERP's notation: "mask;save literals (0/1);blank character", for example
// "!99/99/9999;1;_" or "99.999.999/9999-99;0;_". 0 is a required digit, 9 an optional digit,
// L/l a letter, A/a a letter or digit, C/c any character (upper case: required), # a digit or
// sign, > and < change case, \ takes the next character as it stands.
struct EditMask {
    QString inputMask;        // the same mask in Qt's notation ("" when there is none)
    bool saveLiterals = true; // whether the mask's own characters are part of the value
    QChar blank = u'_';
    static EditMask parse(const QString &mask);
    // The value a masked text stands for ("" when nothing was typed).
    QString valueOf(const QString &displayText) const;
};

class DBEdit : public LineEditControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr, const QString &name = {});

    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase c);
    // 0: the field's size for text fields.
    int maxLengthSetting() const { return m_maxLength; }
    void setMaxLengthSetting(int n);
    // The control's own edit mask; without one the field's edit mask applies.
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString &mask);

    // The value the text stands for, as it goes into the field (masks and case applied).
    QString value() const;

protected:
    void showField(db::Field *field) override;
    void writeField(db::Field &field) override;
    QString fieldEditText(const db::Field &field) const override;

private:
    void applyMask();
    void applyCase();
    EditMask currentMask() const;
    CharCase m_charCase = CharCase::Normal;
    int m_maxLength = 0;
    QString m_editMask;
    QString m_appliedMask;
};

} // namespace platform::controls
