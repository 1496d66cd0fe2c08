#include "WindowFit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

namespace testing_support {

namespace {

QString nome(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Controls of Qt's own making inside another (a spin box's edit, a tab bar's arrows) are the
// holder's business; a control scrolled inside a viewport is seen by scrolling.
bool avaliado(const QWidget *c, const QWidget *janela)
{
    if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
        return false;
    for (const QWidget *p = c->parentWidget(); p && p != janela; p = p->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()))
            if (area->viewport() == p)
                return false;
    }
    return true;
}

QString semMnemonico(QString texto)
{
    texto.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

int larguraTexto(const QWidget *w, const QString &texto)
{
    int largura = 0;
    for (const QString &linha : texto.split(u'\n'))
        largura = qMax(largura, w->fontMetrics().horizontalAdvance(linha));
    return largura;
}

// The width a text control needs to show its whole text, or 0 when it shows no text of its own.
int larguraNecessaria(const QWidget *c)
{
    const QStyle *estilo = c->style();
    if (auto *l = qobject_cast<const QLabel *>(c)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            return 0;
        QString texto = l->text();
        if (Qt::mightBeRichText(texto) && l->textFormat() != Qt::PlainText) {
            QTextDocument d;
            d.setHtml(texto);
            texto = d.toPlainText();
        }
        if (l->buddy())
            texto = semMnemonico(texto);
        return larguraTexto(c, texto) + 2 * l->margin() + qMax(0, l->indent()) + l->frameWidth() * 2;
    }
    if (auto *b = qobject_cast<const QAbstractButton *>(c)) {
        const QString texto = semMnemonico(b->text());
        if (texto.isEmpty())
            return 0;
        const int t = larguraTexto(c, texto);
        if (qobject_cast<const QCheckBox *>(c))
            return estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
                   estilo->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c) + t;
        if (qobject_cast<const QRadioButton *>(c))
            return estilo->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, c) +
                   estilo->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, c) + t;
        const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (auto *tb = qobject_cast<const QToolButton *>(c)) {
            switch (tb->toolButtonStyle()) {
            case Qt::ToolButtonIconOnly: return 0;
            case Qt::ToolButtonTextUnderIcon: return qMax(t, icone) + 4;
            case Qt::ToolButtonTextOnly: return t + 4;
            default: return t + icone + 4;
            }
        }
        return t + icone + 4;
    }
    if (auto *g = qobject_cast<const QGroupBox *>(c))
        return g->title().isEmpty() ? 0 : larguraTexto(c, semMnemonico(g->title())) + 8;
    return 0;
}

void verificaControles(QWidget &janela, QSet<QString> &vistos, QStringList &problemas)
{
    auto anota = [&](const QString &p) {
        if (!vistos.contains(p)) {
            vistos.insert(p);
            problemas << p;
        }
    };
    for (QWidget *c : janela.findChildren<QWidget *>()) {
        if (c->isWindow() || !c->isVisibleTo(&janela) || !avaliado(c, &janela))
            continue;
        const QWidget *pai = c->parentWidget();
        if (!pai->rect().contains(c->geometry()))
            anota(QStringLiteral("%1 [%2,%3 %4×%5] lies outside %6 (%7×%8)")
                      .arg(nome(c))
                      .arg(c->x())
                      .arg(c->y())
                      .arg(c->width())
                      .arg(c->height())
                      .arg(nome(pai))
                      .arg(pai->width())
                      .arg(pai->height()));
        const int necessaria = larguraNecessaria(c);
        if (necessaria > 0 && necessaria > c->contentsRect().width() + 1)
            anota(QStringLiteral("%1 cuts its text \"%2\" (%3 of %4 pixels)")
                      .arg(nome(c),
                           semMnemonico(c->property("text").toString().isEmpty() ? c->property("title").toString()
                                                                                 : c->property("text").toString()))
                      .arg(c->contentsRect().width())
                      .arg(necessaria));
        if (auto *barra = qobject_cast<QTabBar *>(c)) {
            for (int i = 0; i < barra->count(); ++i) {
                if (!barra->isTabVisible(i))
                    continue;
                const QRect r = barra->tabRect(i);
                const QString texto = semMnemonico(barra->tabText(i));
                if (!barra->rect().contains(r) || barra->fontMetrics().horizontalAdvance(texto) > r.width())
                    anota(QStringLiteral("tab \"%1\" of %2 is cut").arg(texto, nome(barra->parentWidget())));
            }
        }
    }
}

} // namespace

QStringList fitProblems(QWidget &window, QSize screen)
{
    QStringList problemas;
    const QSize fora = window.size() + QSize(2 * kBorder, kTitleBar + kBorder);
    if (fora.width() > screen.width() || fora.height() > screen.height())
        problemas << QStringLiteral("%1 is %2×%3, %4×%5 with its frame: larger than the screen's %6×%7")
                         .arg(nome(&window))
                         .arg(window.width())
                         .arg(window.height())
                         .arg(fora.width())
                         .arg(fora.height())
                         .arg(screen.width())
                         .arg(screen.height());
    QSet<QString> vistos;
    verificaControles(window, vistos, problemas);
    // Every page of every tab set once, without the window's own handlers of a page change.
    for (QTabWidget *abas : window.findChildren<QTabWidget *>()) {
        const QSignalBlocker semAvisos(abas);
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (!abas->isTabVisible(i) || i == atual)
                continue;
            abas->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            verificaControles(window, vistos, problemas);
        }
        abas->setCurrentIndex(atual);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    return problemas;
}

} // namespace testing_support
