/*
 * Keeps interface texts in step with the chosen language by two separate routes. A dispatcher
 * announces a language change, and each window's texts rewrite their bound captions in response.
 * Grid texts come from a file instead and follow their own index and active switch.
 */
#include "ui/Translation.h"

#include <QFile>
#include <QVariant>
#include <QTextStream>

namespace platform::ui {

void LangDispatcher::setActiveLanguage(int language)
{
    // Choosing the current language again emits nothing. The new value is stored before the signal
    // because the connected texts read it back while they update.
    if (language == m_active)
        return;
    m_active = language;
    emit languageChanged(language);
}

bool GridLocalizer::loadFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Old texts are dropped only once the file is open, so a failed open keeps them.
    m_order.clear();
    m_texts.clear();
    QTextStream in(&f);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            if (!m_order.contains(section))
                m_order << section;
            continue;
        }
        const int eq = int(line.indexOf(u'='));
        // Only the first equals sign splits: "id = a=b" stores " a=b" under "id", keeping the
        // space after the sign. Lines before the first section are ignored.
        if (eq > 0 && !section.isEmpty())
            m_texts[section].insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return true;
}

void GridLocalizer::setLanguageIndex(int index)
{
    m_index = m_order.isEmpty() ? 0 : qBound(0, index, int(m_order.size()) - 1);
}

QString GridLocalizer::text(const QString &id, const QString &builtIn) const
{
    if (!m_active || m_order.isEmpty())
        return builtIn;
    const auto &texts = m_texts.value(m_order.value(m_index));
    return texts.value(id, builtIn);
}

namespace {
GridLocalizer *g_localizer = nullptr;
LangDispatcher *g_dispatcher = nullptr;
}

LangDispatcher *langDispatcher()
{
    return g_dispatcher;
}

void setLangDispatcher(LangDispatcher *dispatcher)
{
    g_dispatcher = dispatcher;
}

LangTexts::LangTexts(QObject *parent, const QString &name) : QObject(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    // The dispatcher is looked up only here, so it must be set before the windows' texts are
    // created for their captions to follow it.
    if (LangDispatcher *d = g_dispatcher)
        connect(d, &LangDispatcher::languageChanged, this, [this] { apply(); });
}

void LangTexts::add(const QString &key, const QStringList &texts)
{
    m_texts.insert(key, texts);
}

QString LangTexts::text(const QString &key) const
{
    const QStringList texts = m_texts.value(key);
    if (texts.isEmpty())
        return {};
    // Languages count from 1 and the list from 0: language 2 reads texts[1], and falls back to
    // texts[0] when that entry is missing or empty.
    const int index = g_dispatcher ? g_dispatcher->activeLanguage() - 1 : 0;
    if (index > 0 && index < texts.size() && !texts[index].isEmpty())
        return texts[index];
    return texts.first();
}

void LangTexts::bindCaption(const QString &key, QObject *component)
{
    // The guarded pointer turns null when the component is destroyed, so apply() can skip it.
    m_bindings.append(qMakePair(key, QPointer<QObject>(component)));
    if (component)
        component->setProperty("text", text(key));
}

void LangTexts::apply()
{
    for (const auto &b : m_bindings)
        if (b.second)
            b.second->setProperty("text", text(b.first));
}

GridLocalizer *gridLocalizer()
{
    return g_localizer;
}

void setGridLocalizer(GridLocalizer *localizer)
{
    g_localizer = localizer;
}

} // namespace platform::ui
