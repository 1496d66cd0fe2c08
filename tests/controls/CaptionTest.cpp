// Captions measure each text and look once for the whole process: whatever the caption's text,
// font, margins, frame or alignment, and after any of them changes, its size hints are those
// QLabel itself gives for the same caption.
#include "controls/Caption.h"
#include "TestDatabase.h"
#include "controls/DBText.h"
#include "ui/LayoutBuilder.h"

#include <QBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using platform::controls::Caption;

namespace {

class Captions : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

struct Caso {
    const char *nome;
    std::function<void(QLabel &)> ajusta;
};

const Caso kCasos[] = {
    {"plain text", [](QLabel &l) { l.setText(QStringLiteral("Valor Líquido")); }},
    {"empty", [](QLabel &l) { l.setText(QString()); }},
    {"two lines", [](QLabel &l) { l.setText(QStringLiteral("Observação\npara o Acerto")); }},
    {"bold font",
     [](QLabel &l) {
         QFont f = l.font();
         f.setBold(true);
         l.setFont(f);
         l.setText(QStringLiteral("Valor Líquido"));
     }},
    {"larger font",
     [](QLabel &l) {
         QFont f = l.font();
         f.setPointSizeF(f.pointSizeF() * 1.8);
         l.setFont(f);
         l.setText(QStringLiteral("Valor Líquido"));
     }},
    {"margin and indent",
     [](QLabel &l) {
         l.setText(QStringLiteral("Valor Líquido"));
         l.setMargin(7);
         l.setIndent(12);
     }},
    {"contents margins",
     [](QLabel &l) {
         l.setText(QStringLiteral("Valor Líquido"));
         l.setContentsMargins(3, 9, 14, 1);
     }},
    {"sunken frame",
     [](QLabel &l) {
         l.setText(QStringLiteral("Valor Líquido"));
         l.setFrameStyle(QFrame::Panel | QFrame::Sunken);
         l.setLineWidth(3);
     }},
    {"right aligned",
     [](QLabel &l) {
         l.setText(QStringLiteral("Valor Líquido"));
         l.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
     }},
    {"minimum width",
     [](QLabel &l) {
         l.setText(QStringLiteral("Valor Líquido"));
         l.setMinimumWidth(300);
     }},
    {"word wrap",
     [](QLabel &l) {
         l.setWordWrap(true);
         l.setText(QStringLiteral("Uma observação longa para o acerto do pecuarista, que quebra em linhas"));
     }},
    {"rich text", [](QLabel &l) { l.setText(QStringLiteral("<b>O.C: N&ordm; 101</b><br>Cabe&ccedil;as: 18")); }},
    {"selectable",
     [](QLabel &l) {
         l.setText(QStringLiteral("Valor Líquido"));
         l.setTextInteractionFlags(Qt::TextSelectableByMouse);
     }},
};

TEST_F(Captions, AreMeasuredAsQLabelMeasuresThemWhateverChanges)
{
    // one caption taken through every case, its measures kept between them, beside a QLabel
    // taken through the same steps
    Caption mudando;
    QLabel mudandoReferencia;
    auto volta = [](QLabel &l) { // the next case starts from a caption without these
        l.setWordWrap(false);
        l.setMargin(0);
        l.setMinimumSize(0, 0);
        l.setIndent(-1);
        l.setContentsMargins(0, 0, 0, 0);
        l.setFrameStyle(QFrame::NoFrame);
        l.setLineWidth(1);
        l.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l.setFont(QFont());
        l.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    };
    for (const Caso &c : kCasos) {
        QLabel referencia;
        c.ajusta(referencia);
        Caption nova;
        c.ajusta(nova);
        EXPECT_EQ(nova.sizeHint(), referencia.sizeHint()) << c.nome;
        EXPECT_EQ(nova.minimumSizeHint(), referencia.minimumSizeHint()) << c.nome;
        c.ajusta(mudando);
        c.ajusta(mudandoReferencia);
        EXPECT_EQ(mudando.sizeHint(), mudandoReferencia.sizeHint()) << c.nome << ", after the other cases";
        EXPECT_EQ(mudando.minimumSizeHint(), mudandoReferencia.minimumSizeHint())
            << c.nome << ", after the other cases";
        volta(mudando);
        volta(mudandoReferencia);
    }
}

// The captions a window's shape makes and the field captions measure the same way, and a field
// caption follows the values it shows.
TEST_F(Captions, AWindowsCaptionsAndFieldCaptionsFollowTheirTexts)
{
    using namespace platform::ui::layout;
    QWidget janela;
    QLabel *rotulo = nullptr;
    platform::controls::DBText *campo = nullptr;
    Row{make(rotulo, "Label_Valor", text(QStringLiteral("Valor"))), make(campo, "DBText_Valor"), stretch()}.attachTo(
        &janela);
    ASSERT_NE(dynamic_cast<Caption *>(rotulo), nullptr);
    for (const QString &t :
         {QStringLiteral("1.234,56"), QStringLiteral("123.456.789,00"), QStringLiteral("1.234,56")}) {
        campo->setText(t);
        QLabel referencia(t);
        EXPECT_EQ(campo->sizeHint(), referencia.sizeHint()) << t.toStdString();
        janela.layout()->activate();
        EXPECT_GE(campo->width(), referencia.sizeHint().width()) << t.toStdString();
    }
}

} // namespace
