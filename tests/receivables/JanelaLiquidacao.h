#pragma once
// "Liquidação de Títulos" as the settlement tests open it: the clerk's answers scripted, the window
// shown as the one the settlement windows work with, on a company (and local) with the period
// criterion between two dates.
#include "U_Recebimento_Titulo.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "ui/Form.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QDate>
#include <memory>

struct JanelaLiquidacao {
    platform::ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Recebimento_Titulo> w_;
    TF_Recebimento_Titulo &w;
    JanelaLiquidacao(int empresa, const QDate &inicio, const QDate &fim)
        : w_(platform::ui::make<TF_Recebimento_Titulo>()), w(*w_)
    {
        F_Recebimento_Titulo = &w;
        w.show();
        w.DBLookupComboBox1->setKeyValue(empresa);
        w.DBLookupComboBox3->setKeyValue(empresa);
        w.ComboBox1->setCurrentIndex(TF_Recebimento_Titulo::Periodo);
        w.ComboBox1Change(w.ComboBox1);
        w.DateEdit1->setDate(inicio);
        w.DateEdit2->setDate(fim);
    }
    ~JanelaLiquidacao() { F_Recebimento_Titulo = nullptr; }
    JanelaLiquidacao(const JanelaLiquidacao &) = delete;
    JanelaLiquidacao &operator=(const JanelaLiquidacao &) = delete;

    // The open titles listed and the settlement type chosen.
    void escolheTipo(qint64 tipo)
    {
        w.b_executaClick(nullptr);
        w.Edit3->setText(QString::number(tipo));
        platform::ui::guarded([this] { w.Edit3Exit(w.Edit3); });
    }
};
