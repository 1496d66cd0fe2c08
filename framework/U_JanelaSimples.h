#pragma once
// The single window and the consult window, one implementation each for every generation. The
// generations' classes derive from their own roots (TF_Single_Form5 from TF_Global_Form5,
// TF_Single_Form from TF_Global_Form, and each consult window from its generation's single
// window), so the role is written once as a class template over the generation's base and the
// generation's class is a thin class over it that gives the policies of its generation.
//
// JanelaSimples: the exit button and the window's popup menu with the exit item on Esc, key
// preview with the generation's Enter rule, a sizeable border; creating the window first lets
// the window that opened it repaint.
//
// JanelaConsulta: after a divider, the details, print and (hidden) chart buttons for the
// window's own handlers, a print dialog, and the maximise icon.
#include "controls/Menu.h"
#include "controls/Navigation.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "report/PrintDialog.h"

#include <QCoreApplication>

// How a generation of the single window differs.
struct GeracaoJanelaSimples {
    platform::TextConstant dicaSair;    // the hint of B_Sair
    platform::TextConstant legendaSair; // the caption of the exit item Sair1
    // Enter moves to the next control; in a grid its column moves; in a memo, by the rule.
    platform::controls::EnterKeyRules enter;
};

template <class Raiz>
class JanelaSimples : public Raiz {
public:
    platform::controls::SpeedButton *B_Sair;
    platform::controls::PopupMenu *PopupMenu3;
    platform::controls::MenuItem *Sair1;

    void FormCreate(QObject *) override
    {
        // The window that opened this one repaints before this one builds itself.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void FormShow(QObject *) override {}
    void FormDestroy(QObject *) override {}
    void FormKeyPress(QObject *, QChar &Key) override
    {
        platform::controls::enterKeyNavigation(this, Key, m_geracao.enter);
    }
    virtual void B_SairClick(QObject *) { this->closeForm(); }
    virtual void Sair1Click(QObject *) { B_Sair->performClick(); }

protected:
    JanelaSimples(QWidget *AOwner, const QString &name, const GeracaoJanelaSimples &geracao)
        : Raiz(AOwner, name), m_geracao(geracao)
    {
        using namespace platform::controls;
        B_Sair = this->ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), geracao.dicaSair);
        B_Sair->setGlyph(QStyle::SP_DialogCloseButton);
        PopupMenu3 = new PopupMenu(this, QStringLiteral("PopupMenu3"));
        Sair1 = PopupMenu3->addItem(geracao.legendaSair, QStringLiteral("Sair1"), shortcutKeys(QStringLiteral("Esc")));
        this->setPopupMenu(PopupMenu3);
        this->keyPreview = true;
        this->defineBorda(Raiz::Borda::Redimensionavel, true, false);

        B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
        Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
    }

private:
    const GeracaoJanelaSimples m_geracao;
};

// How a generation of the consult window differs.
struct GeracaoConsulta {
    platform::TextConstant legenda;
    platform::TextConstant dicaDetalhe;
    platform::TextConstant dicaImprime;
    platform::TextConstant dicaGrafico;
};

template <class Simples>
class JanelaConsulta : public Simples {
public:
    platform::controls::ToolSeparator *ToolButton1;
    platform::controls::SpeedButton *b_detalhe;
    platform::controls::SpeedButton *b_imprime;
    platform::controls::SpeedButton *b_grafico;
    platform::report::PrintDialog *PrintDialog1;

protected:
    JanelaConsulta(QWidget *AOwner, const QString &name, const GeracaoConsulta &geracao) : Simples(AOwner, name)
    {
        this->setCaption(geracao.legenda);
        this->defineBorda(Simples::Borda::Redimensionavel, true, true);
        ToolButton1 = this->ToolBar1->addSeparator(QStringLiteral("ToolButton1"), true);
        b_detalhe =
            this->ToolBar1->addButton(QStringLiteral("&Detalhes"), QStringLiteral("b_detalhe"), geracao.dicaDetalhe);
        b_detalhe->setGlyph(QStyle::SP_FileDialogDetailedView);
        b_imprime =
            this->ToolBar1->addButton(QStringLiteral("&Imprime"), QStringLiteral("b_imprime"), geracao.dicaImprime);
        b_imprime->setGlyph(QStyle::SP_FileIcon);
        b_grafico =
            this->ToolBar1->addButton(QStringLiteral("&Gráfico"), QStringLiteral("b_grafico"), geracao.dicaGrafico);
        b_grafico->setVisible(false);
        PrintDialog1 = new platform::report::PrintDialog(this, QStringLiteral("PrintDialog1"));
    }
};
