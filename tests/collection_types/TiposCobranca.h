#pragma once
// The collection-type list as the clerk opens it, under a scripted seam, and collection-type rows
// of the tests' own.
#include "GravaRegistro.h"
#include "TestDatabase.h"
#include "U_TipoCobranca.h"
#include "U_TipoCobranca_Detalhe.h"
#include "core/Errors.h"
#include "ui/ScriptedUi.h"

#include <QRadioButton>
#include <functional>
#include <memory>

namespace especies_test {

inline QString sql(const QString &s)
{
    return testing_support::TestDatabase::instance().scalar(s);
}

inline void exec(const QString &s)
{
    testing_support::TestDatabase::instance().exec(s);
}

using Colunas = QList<QPair<QString, QString>>;

// A collection type of the test's own, as a new one starts (type "CO", means "15"), with the
// columns given as SQL literals; removed with its accounts and exceptions.
class Especie {
public:
    explicit Especie(const QList<QPair<QString, QString>> &colunas = {})
        : m_id(sql(QStringLiteral("select nextval('zorva_fin.sq_especie_cobranca')")).toLongLong())
    {
        exec(QStringLiteral("insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, "
                            "cobranca_eletronica, percentual_mora_diaria, valor_minimo, taxa_adicional, multa, "
                            "tipo_identificador_boleto, cobranca_registrada, impressao_vencimento_fat, "
                            "nao_emite_boleto_faturamento, floating, meio_pagamento_sefaz, permite_padrao, "
                            "valida_minimo_parcelas, valor_minimo_parcela) values "
                            "(%1, 'ESPECIE DE TESTE', 'CO', 0, 0, 0, 0, 0, 4, 1, 'O', 0, 0, '15', 1, 0, 0)")
                 .arg(m_id));
        for (const auto &c : colunas)
            exec(QStringLiteral("update zorva_fin.especie_cobranca set %1 = %2 where id_especie_cobranca = %3")
                     .arg(c.first, c.second)
                     .arg(m_id));
    }
    ~Especie()
    {
        exec(QStringLiteral("delete from zorva_fin.especie_cobranca_ct_cartao where id_especie_cobranca = %1;"
                            "delete from zorva_fin.especie_cobranca_linha where id_especie_cobranca = %1;"
                            "delete from zorva_fin.especie_cobranca where id_especie_cobranca = %1")
                 .arg(m_id));
    }
    Especie(const Especie &) = delete;
    Especie &operator=(const Especie &) = delete;
    qint64 id() const { return m_id; }
    QString texto() const { return QString::number(m_id); }

private:
    qint64 m_id;
};

struct Lista {
    platform::ui::ScriptedUi ui;
    std::unique_ptr<TF_Especie_Cobranca> w_ = platform::ui::make<TF_Especie_Cobranca>();
    TF_Especie_Cobranca &w = *w_;
    platform::db::Query &q = *w.Q_Especie_Cobranca;
    Lista() { w.show(); }
    platform::db::Field &f(const char *coluna) const { return q.fieldByName(QString::fromLatin1(coluna)); }
    bool vaPara(qint64 chave) const { return q.locate(QStringLiteral("ID_ESPECIE_COBRANCA"), QVariant(chave)); }
    // Posts and writes the row as the record window's save does; false when a check refused it.
    bool grava() { return testing_support::gravaRegistro(q); }

    // The record window on a new row, or on the row of `chave`, running `passo` while it is shown.
    void novo(const std::function<void(TF_Especie_Cobranca_Detalhe &)> &passo)
    {
        emJanela(passo);
        w.B_Novo->performClick();
    }
    void altera(qint64 chave, const std::function<void(TF_Especie_Cobranca_Detalhe &)> &passo)
    {
        q.close();
        q.open();
        if (!vaPara(chave))
            throw std::runtime_error("collection type not listed");
        emJanela(passo);
        w.B_Altera->performClick();
    }
    // The record window's save; false when a check refused it.
    static bool salva(TF_Especie_Cobranca_Detalhe &d)
    {
        try {
            d.Grava();
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

private:
    void emJanela(const std::function<void(TF_Especie_Cobranca_Detalhe &)> &passo)
    {
        ui.onModal([passo](QDialog &janela) {
            passo(static_cast<TF_Especie_Cobranca_Detalhe &>(janela));
            return int(platform::ui::mrCancel);
        });
    }
};

// Clicks the item of a radio group whose caption is `texto`, as the clerk does.
inline void clica(QWidget *grupo, const QString &texto)
{
    for (QRadioButton *b : grupo->findChildren<QRadioButton *>())
        if (b->text() == texto) {
            b->click();
            return;
        }
    throw std::runtime_error("no such item");
}

} // namespace especies_test
