#pragma once
// TF_FiltroGlobal: the older filter dialog of the browse windows. The user writes a criterion in
// a memo with the help of a field list and operator buttons, and picks a sort on a second page;
// OK wraps the list's base statement as "SELECT * FROM ( base ) X" with the criterion (and an
// extra condition given by the program) as its WHERE clause and the sort as its ORDER BY, tries
// it, and hands the statement back.
//
// The criterion is read, not pasted: it may hold only the list's own fields, literals, the
// comparison and logical operators, parentheses and the functions TO_DATE, UPPER and LOWER.
// Every literal becomes a bound parameter (FILTRO_n, returned among the parameter rows), so a
// typed criterion can only ever be a condition on the list's columns. The sort may name only
// the list's fields.
#include "U_FormBase.h"
#include "db/Query.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

class TF_FiltroGlobal : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_FiltroGlobal() override;

    // One parameter of the statement: the list query's own, then the criterion's literals.
    struct ValorParametro {
        QString nome;
        QVariant valor;
        platform::db::FieldType tipo = platform::db::FieldType::Unknown;
    };

    QString SQLCommand; // not used
    QString ResultCommand;
    QList<ValorParametro> ParametersValues;
    qint32 ParametersCount = 0;
    QVariant Valor; // not used
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;

    // Components.
    platform::controls::SpeedButton *B_OK;
    platform::controls::SpeedButton *B_Cancela;
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // "Critério de Seleção"
    QListWidget *ListFieldWhere;
    QPlainTextEdit *MemoWhere;
    platform::controls::SpeedButton *SpeedButton1; // "&Limpar"
    platform::controls::SpeedButton *SpeedButton2; // "&Restaurar"
    platform::controls::SpeedButton *B_Igual;
    platform::controls::SpeedButton *B_AbreParenteses;
    platform::controls::SpeedButton *B_FechaParenteses;
    platform::controls::SpeedButton *B_Diferente;
    platform::controls::SpeedButton *B_Iniciado;
    platform::controls::SpeedButton *B_Ou;
    platform::controls::SpeedButton *B_E;
    platform::controls::SpeedButton *B_Finalizado;
    platform::controls::SpeedButton *B_Contendo;
    platform::controls::SpeedButton *B_Periodo;
    platform::controls::SpeedButton *B_MenorIgual;
    platform::controls::SpeedButton *B_Menor;
    platform::controls::SpeedButton *B_MaiorIgual;
    platform::controls::SpeedButton *B_Maior;
    QWidget *TabSheet2; // "Classificação"
    QListWidget *ListFieldOrder;
    QListWidget *ListFieldOrderSelect;
    platform::controls::SpeedButton *B_adiciona;
    platform::controls::SpeedButton *B_Remove;
    QCheckBox *ckDesc;
    platform::db::Query *Query1;

    // The statement to use: ResultCommand on OK, the query's current text on cancel. Oculto runs
    // OK at once without showing the dialog.
    QString Filtro(platform::db::Query &MainTable, bool Oculto);
    QString Expressao(const QString &titulo, const QString &operador);
    QString ExpressaoLike(int opcao);

    // The sort list as the dialog holds it (one item per field, " desc" after descending ones).
    QStringList ListaOrdenacao() const;
    void DefineOrdenacao(const QStringList &itens);

    // Handlers.
    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void B_adicionaClick(QObject *Sender);
    virtual void B_RemoveClick(QObject *Sender);
    virtual void PeriodoClick(QObject *Sender);

private:
    QString AjustaOrdenacao(const QString &ordenacao) const;
    QString ValorTipado(const QString &valor) const;
    QString CampoSelecionado() const;
    void Acrescenta(const QString &texto);

    platform::db::Query *MTable = nullptr;
    QString StrWhere;

protected:
    explicit TF_FiltroGlobal(QWidget *AOwner = nullptr);
};

// The criterion of the older filter as a condition on the list's fields: every field written
// as its quoted name, every literal replaced by a parameter (added to `valores` under names
// that `ocupados` does not hold). Raises a platform::Exception naming what is not allowed.
QString CondicaoFiltro(const QString &criterio, const platform::db::Dataset &lista, const QStringList &ocupados,
                       QList<TF_FiltroGlobal::ValorParametro> &valores);
