#pragma once
// Interface languages: the dispatcher whose active language the windows' translations follow,
// and the localizer that replaces the built-in texts of grids from a file.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace platform::ui {

class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QStringList languages, QObject *parent = nullptr)
        : QObject(parent), m_languages(std::move(languages)) {}
    const QStringList &languages() const { return m_languages; }
    // 1-based, as the host numbers them.
    int activeLanguage() const { return m_active; }
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList m_languages;
    int m_active = 1;
};

// The dispatcher of this library (null until the data module sets it).
LangDispatcher *langDispatcher();
void setLangDispatcher(LangDispatcher *dispatcher);

// The texts of one window in the dispatcher's languages, by key ("IDS_0", "B_Novo"). An empty
// text in a language keeps the first language's. A key bound to a component (a button, a menu
// item) sets its caption whenever the language changes.
class LangTexts : public QObject {
    Q_OBJECT
public:
    explicit LangTexts(QObject *parent = nullptr, const QString &name = {});
    void add(const QString &key, const QStringList &texts);
    QString text(const QString &key) const;
    void bindCaption(const QString &key, QObject *component);
    void apply();

private:
    QHash<QString, QStringList> m_texts;
    QList<QPair<QString, QPointer<QObject>>> m_bindings;
};

// Texts of the grids read from an INI-style file: one [section] per language, "id=text" lines.
class GridLocalizer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool loadFromFile(const QString &path);
    QStringList languages() const { return m_order; }
    // Index into the file's languages, clamped to the last one.
    void setLanguageIndex(int index);
    int languageIndex() const { return m_index; }
    void setActive(bool on) { m_active = on; }
    bool active() const { return m_active; }
    QString text(const QString &id, const QString &builtIn) const;

private:
    QStringList m_order;
    QHash<QString, QHash<QString, QString>> m_texts;
    int m_index = 0;
    bool m_active = false;
};

// The localizer of this library, for the grids (null until the data module sets it).
GridLocalizer *gridLocalizer();
void setGridLocalizer(GridLocalizer *localizer);

} // namespace platform::ui
