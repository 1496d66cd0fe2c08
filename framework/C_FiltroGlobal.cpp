#include "C_FiltroGlobal.h"

#include "U_OrdenacaoTitulo.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/SqlRegistry.h"
#include "db/SqlText.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QLabel>

using namespace platform::controls;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// Every filter starts from the list's base statement as a sub-select.
constexpr platform::TextConstant kFiltrada = u"SELECT * FROM ( %1) X";

const QStringList &kPalavrasChave()
{
    static const QStringList lista{QStringLiteral("AND"),  QStringLiteral("OR"),      QStringLiteral("NOT"),
                                   QStringLiteral("LIKE"), QStringLiteral("BETWEEN"), QStringLiteral("IS"),
                                   QStringLiteral("NULL"), QStringLiteral("IN")};
    return lista;
}
const QStringList &kFuncoes()
{
    static const QStringList lista{QStringLiteral("TO_DATE"), QStringLiteral("UPPER"), QStringLiteral("LOWER")};
    return lista;
}

bool ehTexto(const Field &f)
{
    return f.dataType() == FieldType::String || f.dataType() == FieldType::Memo;
}

bool ehData(const Field &f)
{
    return f.dataType() == FieldType::Date || f.dataType() == FieldType::DateTime || f.dataType() == FieldType::Time;
}

QString aspasSimples(const QString &v)
{
    QString t = v;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString aspasDuplas(const QString &v)
{
    QString t = v;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

// A field of the list by name, without regard to case; null when there is none.
const Field *campoDaLista(const platform::db::Dataset &lista, const QString &nome)
{
    for (const Field *f : lista.fields())
        if (!f->isCalculated() && f->fieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

// A sort item without its quotes and its " desc".
QString nomeDaOrdenacao(QString item, bool *desc = nullptr)
{
    item = item.trimmed();
    const bool d = item.toLower().endsWith(QLatin1String(" desc"));
    if (d)
        item = item.left(item.size() - 5).trimmed();
    if (item.size() >= 2 && item.startsWith(u'"') && item.endsWith(u'"'))
        item = item.mid(1, item.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (desc)
        *desc = d;
    return item;
}

} // namespace

QString CondicaoFiltro(const QString &criterio, const platform::db::Dataset &lista, const QStringList &ocupados,
                       QList<TF_FiltroGlobal::ValorParametro> &valores)
{
    auto recusa = [](const QString &motivo) -> QString { throw platform::Exception(motivo); };
    auto parametro = [&](const QString &valor) {
        QString nome;
        int k = int(valores.size());
        do
            nome = QStringLiteral("FILTRO_%1").arg(++k);
        while (ocupados.contains(nome, Qt::CaseInsensitive) ||
               std::any_of(valores.cbegin(), valores.cend(), [&](const auto &v) { return v.nome == nome; }));
        valores << TF_FiltroGlobal::ValorParametro{nome, valor, FieldType::String};
        return u':' + nome;
    };

    QStringList saida;
    // Whether the previous token ends an operand (a '-' after it is a subtraction, not a sign).
    bool aposOperando = false;
    int profundidade = 0;
    const int n = int(criterio.size());
    int i = 0;
    while (i < n) {
        const QChar c = criterio[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'(' || c == u')' || c == u',') {
            profundidade += c == u'(' ? 1 : c == u')' ? -1 : 0;
            if (profundidade < 0)
                recusa(QStringLiteral("Parênteses não balanceados no critério."));
            saida << QString(c);
            aposOperando = c == u')';
            ++i;
            continue;
        }
        if (c == u'\'') {
            QString valor;
            bool fechou = false;
            for (++i; i < n; ++i) {
                if (criterio[i] == u'\'') {
                    if (i + 1 < n && criterio[i + 1] == u'\'') {
                        valor += u'\'';
                        ++i;
                        continue;
                    }
                    fechou = true;
                    ++i;
                    break;
                }
                valor += criterio[i];
            }
            if (!fechou)
                recusa(QStringLiteral("Texto sem aspas de fechamento no critério."));
            saida << parametro(valor);
            aposOperando = true;
            continue;
        }
        if (c == u'"') {
            QString nome;
            bool fechou = false;
            for (++i; i < n; ++i) {
                if (criterio[i] == u'"') {
                    if (i + 1 < n && criterio[i + 1] == u'"') {
                        nome += u'"';
                        ++i;
                        continue;
                    }
                    fechou = true;
                    ++i;
                    break;
                }
                nome += criterio[i];
            }
            const Field *f = fechou ? campoDaLista(lista, nome) : nullptr;
            if (!f)
                recusa(QStringLiteral("Campo desconhecido no critério: %1").arg(nome));
            saida << aspasDuplas(f->fieldName());
            aposOperando = true;
            continue;
        }
        const bool sinal = c == u'-' && !aposOperando && i + 1 < n && criterio[i + 1].isDigit();
        if (c.isDigit() || sinal) {
            int j = i + 1;
            while (j < n && criterio[j].isDigit())
                ++j;
            if (j + 1 < n && criterio[j] == u'.' && criterio[j + 1].isDigit()) {
                j += 2;
                while (j < n && criterio[j].isDigit())
                    ++j;
            }
            saida << parametro(criterio.mid(i, j - i));
            aposOperando = true;
            i = j;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            int j = i + 1;
            while (j < n && (criterio[j].isLetterOrNumber() || criterio[j] == u'_' || criterio[j] == u'$' ||
                             criterio[j] == u'#'))
                ++j;
            const QString palavra = criterio.mid(i, j - i);
            const QString maiuscula = palavra.toUpper();
            int k = j;
            while (k < n && criterio[k].isSpace())
                ++k;
            if (kFuncoes().contains(maiuscula) && k < n && criterio[k] == u'(') {
                saida << maiuscula;
                aposOperando = false;
            } else if (kPalavrasChave().contains(maiuscula)) {
                saida << maiuscula;
                aposOperando = maiuscula == QLatin1String("NULL");
            } else if (const Field *f = campoDaLista(lista, palavra)) {
                saida << aspasDuplas(f->fieldName());
                aposOperando = true;
            } else {
                recusa(QStringLiteral("Campo desconhecido no critério: %1").arg(palavra));
            }
            i = j;
            continue;
        }
        static const QStringList operadores{QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                            QStringLiteral("!="), QStringLiteral("="),  QStringLiteral("<"),
                                            QStringLiteral(">"),  QStringLiteral("+"),  QStringLiteral("-"),
                                            QStringLiteral("*"),  QStringLiteral("/")};
        QString operador;
        for (const QString &o : operadores)
            if (criterio.mid(i, o.size()) == o) {
                operador = o;
                break;
            }
        // Two dashes or a slash and an asterisk would start a comment.
        if (operador.isEmpty() || criterio.mid(i, 2) == QLatin1String("--") ||
            criterio.mid(i, 2) == QLatin1String("/*"))
            recusa(QStringLiteral("Termo não permitido no critério: %1").arg(criterio.mid(i, 10).trimmed()));
        saida << (operador == QLatin1String("!=") ? QStringLiteral("<>") : operador);
        aposOperando = false;
        i += int(operador.size());
    }
    if (profundidade != 0)
        recusa(QStringLiteral("Parênteses não balanceados no critério."));
    return saida.join(u' ');
}

ZORVA_SQL_UNIT({"kFiltrada", [] { return QString(kFiltrada).arg(kListaDeExemplo); }});

TF_FiltroGlobal::TF_FiltroGlobal(QWidget *AOwner) : TF_FormBase(AOwner, QStringLiteral("F_FiltroGlobal"))
{
    setCaption(QStringLiteral("Filtro"));
    criaBarraFerramentas();
    defineBorda(Borda::Fixa, false, false);
    defineTamanhoCliente(520, 380);

    B_OK = ToolBar1->addButton(QStringLiteral("&OK"), QStringLiteral("B_OK"));
    B_OK->setGlyph(QStyle::SP_DialogOkButton);
    B_Cancela = ToolBar1->addButton(QStringLiteral("&Cancela"), QStringLiteral("B_Cancela"));
    B_Cancela->setGlyph(QStyle::SP_DialogCancelButton);
    Query1 = new Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));

    using namespace platform::ui::layout;
    auto botao = [](SpeedButton *&membro, const QString &nome, const QString &legenda, const QString &dica = {}) {
        return make(membro, nome, text(legenda), tooltip(dica), textOnly());
    };
    auto legenda = [](const QString &texto) { return make<QLabel>(QString(), text(texto)); };
    auto ordenada = [](QListWidget *l) { l->setSortingEnabled(true); };
    Column{
        margins(6, 4, 6, 6),
        tabs(make(PageControl1, "PageControl1"),
             {{"Critério de Seleção",
               panel(make(TabSheet1, "TabSheet1"),
                     Cells{legenda("Campos disponíveis"), legenda("Critério"), br(),
                           span(2, 1, make(ListFieldWhere, "ListFieldWhere", ordenada)), make(MemoWhere, "MemoWhere"),
                           br(), empty(),
                           Row{botao(SpeedButton1, "SpeedButton1", "&Limpar"),
                               botao(SpeedButton2, "SpeedButton2", "&Restaurar"), stretch()},
                           br(),
                           span(1, 2,
                                panel(make<QGroupBox>("GroupBox1", title("Operadores")),
                                      Cells{botao(B_Igual, "B_Igual", "=", "Igual"),
                                            botao(B_AbreParenteses, "B_AbreParenteses", "(", "Abre Parênteses"),
                                            botao(B_FechaParenteses, "B_FechaParenteses", ")", "Fecha Parênteses"),
                                            botao(B_Diferente, "B_Diferente", "<>", "Diferente"),
                                            botao(B_Iniciado, "B_Iniciado", "Iniciado por"), br(),
                                            botao(B_Ou, "B_Ou", "OU"), botao(B_E, "B_E", "E"),
                                            botao(B_Finalizado, "B_Finalizado", "Finalizado por"),
                                            botao(B_Contendo, "B_Contendo", "Contendo"),
                                            botao(B_Periodo, "B_Periodo", "Período"), br(),
                                            botao(B_MenorIgual, "B_MenorIgual", "<=", "Menor ou Igual"),
                                            botao(B_Menor, "B_Menor", "<", "Menor"),
                                            botao(B_MaiorIgual, "B_MaiorIgual", ">=", "Maior ou Igual"),
                                            botao(B_Maior, "B_Maior", ">", "Maior")}))})},
              {"Classificação", panel(make(TabSheet2, "TabSheet2"),
                                      Cells{legenda("Campos disponíveis"), empty(), legenda("Classificar por"), br(),
                                            make(ListFieldOrder, "ListFieldOrder", ordenada),
                                            Column{stretch(), botao(B_adiciona, "B_adiciona", "&Adiciona >>"),
                                                   botao(B_Remove, "B_Remove", "<< &Remove"),
                                                   make(ckDesc, "ckDesc", text("Decrescente")), stretch()},
                                            make(ListFieldOrderSelect, "ListFieldOrderSelect")})}}),
    }
        .attachTo(ClientArea);

    B_OK->onClick = [this](QObject *s) { B_OKClick(s); };
    B_Cancela->onClick = [this](QObject *s) { B_CancelaClick(s); };
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    B_adiciona->onClick = [this](QObject *s) { B_adicionaClick(s); };
    B_Remove->onClick = [this](QObject *s) { B_RemoveClick(s); };
    B_Periodo->onClick = [this](QObject *s) { PeriodoClick(s); };
    B_E->onClick = [this](QObject *) { Acrescenta(QStringLiteral(" AND ")); };
    B_Ou->onClick = [this](QObject *) { Acrescenta(QStringLiteral(" OR ")); };
    B_AbreParenteses->onClick = [this](QObject *) { Acrescenta(QStringLiteral(" ( ")); };
    B_FechaParenteses->onClick = [this](QObject *) { Acrescenta(QStringLiteral(" ) ")); };
    const struct {
        SpeedButton *botao;
        const char *titulo;
        const char *operador;
    } comparacoes[] = {{B_Igual, "Valor igual a", "="},
                       {B_Diferente, "Diferente de", "<>"},
                       {B_Menor, "Menor que", "<"},
                       {B_Maior, "Maior que", ">"},
                       {B_MenorIgual, "Menor ou igual a", "<="},
                       {B_MaiorIgual, "Maior ou igual a", ">="}};
    for (const auto &c : comparacoes) {
        const QString titulo = QString::fromUtf8(c.titulo), operador = QLatin1String(c.operador);
        c.botao->onClick = [this, titulo, operador](QObject *) { Acrescenta(Expressao(titulo, operador)); };
    }
    B_Iniciado->onClick = [this](QObject *) { Acrescenta(ExpressaoLike(1)); };
    B_Contendo->onClick = [this](QObject *) { Acrescenta(ExpressaoLike(2)); };
    B_Finalizado->onClick = [this](QObject *) { Acrescenta(ExpressaoLike(3)); };
    connect(ListFieldOrder, &QListWidget::itemDoubleClicked, this,
            [this] { ui::guarded([this] { B_adicionaClick(B_adiciona); }); });
    connect(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this,
            [this] { ui::guarded([this] { B_RemoveClick(B_Remove); }); });
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

void TF_FiltroGlobal::Acrescenta(const QString &texto)
{
    if (texto.isEmpty())
        return;
    MemoWhere->setPlainText(MemoWhere->toPlainText() + texto);
}

QString TF_FiltroGlobal::CampoSelecionado() const
{
    const QListWidgetItem *item = ListFieldWhere->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QStringList TF_FiltroGlobal::ListaOrdenacao() const
{
    QStringList itens;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        itens << ListFieldOrderSelect->item(i)->text();
    return itens;
}

void TF_FiltroGlobal::DefineOrdenacao(const QStringList &itens)
{
    ListFieldOrderSelect->clear();
    for (const QString &i : itens)
        if (!i.trimmed().isEmpty())
            ListFieldOrderSelect->addItem(i.trimmed());
}

QString TF_FiltroGlobal::Filtro(Query &MainTable, bool Oculto)
{
    MTable = &MainTable;
    ParametersValues.clear();
    for (int i = 0; i < MainTable.params().count(); ++i) {
        const platform::db::Param *p = MainTable.params().at(i);
        ParametersValues << ValorParametro{p->name(), p->value(), p->dataType()};
    }
    ParametersCount = qint32(ParametersValues.size());
    // A statement that cannot be built leaves the list as it is.
    ResultCommand = MainTable.sqlText();

    QStringList nomes;
    for (const Field *f : MainTable.fields())
        if (!f->isCalculated())
            nomes << f->fieldName();
    ListFieldWhere->clear();
    ListFieldWhere->addItems(nomes);
    QStringList jaOrdenados;
    for (const QString &item : ListaOrdenacao())
        jaOrdenados << nomeDaOrdenacao(item).toLower();
    ListFieldOrder->clear();
    for (const QString &nome : std::as_const(nomes))
        if (!jaOrdenados.contains(nome.toLower()))
            ListFieldOrder->addItem(nome);
    StrWhere = MemoWhere->toPlainText();

    if (Oculto) {
        B_OKClick(B_OK);
        return ResultCommand;
    }
    if (showModal() == ui::mrOk)
        return ResultCommand;
    return MainTable.sqlText();
}

QString TF_FiltroGlobal::AjustaOrdenacao(const QString &ordenacao) const
{
    QStringList saida;
    for (const QString &item : ordenacao.split(u',', Qt::SkipEmptyParts)) {
        bool desc = false;
        const QString nome = nomeDaOrdenacao(item, &desc);
        const Field *f = MTable ? campoDaLista(*MTable, nome) : nullptr;
        if (!f)
            throw platform::Exception(QStringLiteral("Campo desconhecido na classificação: %1").arg(nome));
        saida << aspasDuplas(f->fieldName()) + (desc ? QStringLiteral(" desc") : QString());
    }
    return saida.join(QStringLiteral(", "));
}

QString TF_FiltroGlobal::ValorTipado(const QString &valor) const
{
    const Field *f = MTable ? campoDaLista(*MTable, CampoSelecionado()) : nullptr;
    if (f && ehTexto(*f))
        return aspasSimples(valor);
    if (f && ehData(*f)) {
        QDateTime dt;
        if (!platform::textToDateTime(valor.trimmed(), dt)) {
            ui::messageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), ui::MsgType::Error,
                           ui::mbOK);
            platform::abortSilently();
        }
        return QStringLiteral("TO_DATE('") + dt.date().toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral("', 'DD-MM-YYYY')");
    }
    return valor;
}

QString TF_FiltroGlobal::Expressao(const QString &titulo, const QString &operador)
{
    QString valor;
    if (!ui::seam().inputQuery(titulo, titulo, valor))
        return {};
    const QString campo = CampoSelecionado();
    if (campo.isEmpty()) {
        ui::messageDlg(QStringLiteral("Selecione um campo disponível!"), ui::MsgType::Error, ui::mbOK);
        return {};
    }
    if (valor.isEmpty())
        return {};
    return u' ' + aspasDuplas(campo) + u' ' + operador + u' ' + ValorTipado(valor);
}

QString TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const QString campo = CampoSelecionado();
    if (campo.isEmpty())
        throw platform::Exception(QStringLiteral("Nenhum campo foi selecionado !"));
    const QString titulo = opcao == 1   ? QStringLiteral("Iniciado por")
                           : opcao == 2 ? QStringLiteral("Contendo")
                                        : QStringLiteral("Finalizado por");
    QString valor;
    if (!ui::seam().inputQuery(titulo, titulo, valor))
        return {};
    valor = valor.trimmed();
    if (valor.isEmpty())
        return {};
    valor.replace(u'\'', QStringLiteral("''"));
    const QString literal = opcao == 1 ? valor + u'%' : opcao == 2 ? u'%' + valor + u'%' : u'%' + valor;
    return u' ' + aspasDuplas(campo) + QStringLiteral(" like '") + literal + u'\'';
}

void TF_FiltroGlobal::PeriodoClick(QObject *)
{
    const QString campo = CampoSelecionado();
    if (campo.isEmpty()) {
        ui::messageDlg(QStringLiteral("Selecione um campo disponível!"), ui::MsgType::Error, ui::mbOK);
        return;
    }
    QString inicial, final_;
    if (!ui::seam().inputQuery(QStringLiteral("Valor Inicial"), QStringLiteral("Valor Inicial"), inicial))
        return;
    if (!ui::seam().inputQuery(QStringLiteral("Valor Final"), QStringLiteral("Valor Final"), final_))
        return;
    Acrescenta(u' ' + aspasDuplas(campo) + QStringLiteral(" BETWEEN ") + ValorTipado(inicial) +
               QStringLiteral(" AND ") + ValorTipado(final_));
}

void TF_FiltroGlobal::SpeedButton1Click(QObject *)
{
    MemoWhere->clear();
}

void TF_FiltroGlobal::SpeedButton2Click(QObject *)
{
    MemoWhere->setPlainText(StrWhere);
}

void TF_FiltroGlobal::B_adicionaClick(QObject *)
{
    QListWidgetItem *item = ListFieldOrder->currentItem();
    if (!item)
        return;
    const QString nome = item->text();
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
    ListFieldOrderSelect->addItem(ckDesc->isChecked() ? nome + QStringLiteral(" desc") : nome);
}

void TF_FiltroGlobal::B_RemoveClick(QObject *)
{
    QListWidgetItem *item = ListFieldOrderSelect->currentItem();
    if (!item)
        return;
    const QString nome = nomeDaOrdenacao(item->text());
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
    ListFieldOrder->addItem(nome);
}

void TF_FiltroGlobal::B_OKClick(QObject *)
{
    if (!MTable)
        return;
    QList<ValorParametro> literais;
    QString comando, teste;
    try {
        QStringList ocupados;
        for (const ValorParametro &p : std::as_const(ParametersValues))
            ocupados << p.nome;
        ocupados << platform::db::parameterNames(SQL_MAINTABLE) << platform::db::parameterNames(CONDICAO_EXTRA);

        const QString memo = MemoWhere->toPlainText().trimmed();
        const QString extra = CONDICAO_EXTRA.trimmed();
        const QString criterio = memo.isEmpty() ? QString() : CondicaoFiltro(memo, *MTable, ocupados, literais);
        QString condicao;
        if (!criterio.isEmpty() && !extra.isEmpty())
            condicao = u'(' + criterio + QStringLiteral(") AND (") + extra + u')';
        else if (!criterio.isEmpty())
            condicao = u'(' + criterio + u')';
        else if (!extra.isEmpty())
            condicao = u'(' + extra + u')';
        const QString ordem = AjustaOrdenacao(ListaOrdenacao().join(u','));

        comando = QString(kFiltrada).arg(SQL_MAINTABLE);
        teste = comando;
        if (!condicao.isEmpty()) {
            comando += QStringLiteral(" where ") + condicao;
            teste = comando + QStringLiteral(" and 1 = 0");
        } else {
            teste = comando + QStringLiteral(" where 1 = 0");
        }
        if (!ordem.isEmpty()) {
            const QString parteOrdem = QStringLiteral("/* Clausula ORDER BY */") + QStringLiteral(" order by ") + ordem;
            comando += parteOrdem;
            teste += parteOrdem;
        }

        Query1->close();
        Query1->setSql(teste);
        for (const QList<ValorParametro> *lista : {&ParametersValues, &literais})
            for (const ValorParametro &v : *lista)
                if (platform::db::Param *p = Query1->params().findParam(v.nome)) {
                    p->setDataType(v.tipo);
                    p->setValue(v.valor);
                }
        Query1->open();
        Query1->close();
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &e) {
        Query1->close();
        ui::messageDlg(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r") +
                           QString::fromUtf8(e.what()),
                       ui::MsgType::Error, ui::mbOK);
        return;
    }
    ParametersValues += literais;
    ParametersCount = qint32(ParametersValues.size());
    ResultCommand = comando;
    setModalResult(ui::mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(QObject *)
{
    setModalResult(ui::mrCancel);
}
