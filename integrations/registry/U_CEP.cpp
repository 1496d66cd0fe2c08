/*
 * Resolves postal codes through the CEP web service and copies what it learns into the local city
 * and CEP tables. Consulta takes a known code, fills Dados with the address and synchronises the
 * tables; Pesquisa shows the form, where a search by address fills an in-memory grid, and passes
 * the chosen row's code to Consulta. Dados is the shared result: the caller reads it after a
 * return of 0. The other returns are -1 for no match, 9 for a failure and -2 for a search that
 * ended without a choice.
 */
#include "U_CEP.h"

#include "U_ZORVA.h"
#include "WS_CEP.h"
#include "controls/DBGrid.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

namespace {
// The unit's statements.
constexpr platform::TextConstant kCidade = u"select id_cidade from zorva_fin.cidade\n"
                                           u"where uf = :uf\n"
                                           u"and descricao = :descricao";
// Used only to test whether the code is already stored; the columns of an existing row are not
// read.
constexpr platform::TextConstant kCEP = u"select cep from zorva_fin.cep\n"
                                        u"where cep = :cep";
constexpr platform::TextConstant kInsereCidade = u"insert into zorva_fin.cidade (id_cidade, codigo, descricao, uf, "
                                                 u"codigo_municipio_ibge)\n"
                                                 u"values\n"
                                                 u"(:id_cidade, :codigo, :descricao, :uf, :codigo_municipio_ibge)";
constexpr platform::TextConstant kInsereCEP = u"insert into zorva_fin.cep (cep, logradouro, codigo_cidade, bairro)\n"
                                              u"values\n"
                                              u"(:cep, :logradouro, :codigo_cidade, :bairro)";
} // namespace

TF_CEP *F_CEP = nullptr;

TF_CEP::TF_CEP(QWidget *AOwner) : Form(AOwner, QStringLiteral("F_CEP"))
{
    using namespace platform::ui::layout;
    using platform::controls::CharCase;
    setCaption(QStringLiteral("Pesquisa CEP"));
    resize(720, 420);

    // The search results live only in memory; the grid shows them through DS, and its current row
    // is the one Pesquisa takes.
    CDS = new platform::db::MemoryDataset(this);
    CDS->setObjectName(QStringLiteral("CDS"));
    CDS->addFieldDef(QStringLiteral("Cep"), 20);
    CDS->addFieldDef(QStringLiteral("Endereco"), 100);
    CDS->addFieldDef(QStringLiteral("Bairro"), 100);
    CDS->addFieldDef(QStringLiteral("Municipio"), 100);
    CDS->addFieldDef(QStringLiteral("Uf"), 20);
    DS = new platform::db::DataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->setDataSet(CDS);

    // Each query has the form as its parent, which frees it; its SQL is set once and later calls
    // change only the parameters.
    auto query = [this](const char *name, const QString &sql) {
        auto *q = new platform::db::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        q->setSql(sql);
        return q;
    };
    Q_Cidade = query("Q_Cidade", kCidade);
    Q_CEP = query("Q_CEP", kCEP);
    Q_InsereCidade = query("Q_InsereCidade", kInsereCidade);
    Q_InsereCEP = query("Q_InsereCEP", kInsereCEP);

    auto upper = [](platform::controls::DBEdit *e) { e->setCharCase(CharCase::UpperCase); };
    Column{
        Cells{make<QLabel>(QStringLiteral("Label1"), text(QStringLiteral("Endereço"))),
              make(edtEnd, QStringLiteral("edtEnd"), upper, minWidth(260)),
              make<QLabel>(QStringLiteral("Label2"), text(QStringLiteral("Bairro"))),
              make(edtBairro, QStringLiteral("edtBairro"), upper), br(),
              make<QLabel>(QStringLiteral("Label3"), text(QStringLiteral("Município"))),
              make(edtMunic, QStringLiteral("edtMunic"), upper),
              make<QLabel>(QStringLiteral("Label4"), text(QStringLiteral("UF"))),
              make(edtUf, QStringLiteral("edtUf"), upper, fixedWidth(50)), br(),
              make<QLabel>(QStringLiteral("Label5"), text(QStringLiteral("Limite"))),
              make(spnLimite, QStringLiteral("spnLimite"), fixedWidth(80)), empty(),
              make(B_Localiza, QStringLiteral("B_Localiza"), text(QStringLiteral("&Localizar")))},
        grow(make(DBGrid1, QStringLiteral("DBGrid1"), dataSource(DS))),
        Row{stretch(), make(B_OK, QStringLiteral("B_OK"), text(QStringLiteral("&OK"))),
            make(B_Cancela, QStringLiteral("B_Cancela"), text(QStringLiteral("&Cancela")))},
    }
        .attachTo(this);
    // No bounds on the limit.
    spnLimite->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // A search asks for 30 addresses unless the user changes the limit.
    spnLimite->setValue(30);
    DBGrid1->setReadOnly(true);
    DBGrid1->addColumn(QStringLiteral("Cep"), QStringLiteral("CEP"), 70);
    DBGrid1->addColumn(QStringLiteral("Endereco"), QStringLiteral("Endereco"), 160);
    DBGrid1->addColumn(QStringLiteral("Bairro"), QStringLiteral("Bairro"), 100);
    DBGrid1->addColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 110);
    DBGrid1->addColumn(QStringLiteral("Uf"), QStringLiteral("UF"), 30);

    using platform::controls::shortcutKeys;
    MainMenu1 = new platform::controls::PopupMenu(this, QStringLiteral("MainMenu1"));
    Localizar1 = MainMenu1->addItem(QStringLiteral("&Localizar"), QStringLiteral("Localizar1"), shortcutKeys("F3"));
    OK1 = MainMenu1->addItem(QStringLiteral("OK"), QStringLiteral("OK1"), shortcutKeys("Enter"));
    Cancela1 = MainMenu1->addItem(QStringLiteral("Cancela"), QStringLiteral("Cancela1"), shortcutKeys("Esc"));
    MainMenu1->attachTo(this);

    using platform::ui::on;
    // Button, menu shortcut and, for OK, a double click on the grid share one handler each, so a
    // change there covers every way in.
    on(B_Localiza, &QPushButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    on(B_OK, &QPushButton::clicked, this, [this] { B_OKClick(B_OK); });
    on(B_Cancela, &QPushButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    Localizar1->onClick = [this](QObject *) { B_LocalizaClick(Localizar1); };
    OK1->onClick = [this](QObject *) { B_OKClick(OK1); };
    Cancela1->onClick = [this](QObject *) { B_CancelaClick(Cancela1); };
    DBGrid1->onDblClick = [this](QObject *) { B_OKClick(DBGrid1); };
}

TF_CEP::~TF_CEP()
{
    // The handler captures this form; dropping it here keeps the grid from calling into a
    // half-destroyed object while the base classes are torn down.
    DBGrid1->onDblClick = nullptr;
}

void TF_CEP::Inicializa()
{
    // Starting from an empty record keeps the address of an earlier query from passing for the
    // result of one that found nothing.
    Dados = TDadosCEP();
}

// Returns 0 with Dados filled and the tables synchronised, -1 when the service knows no such code,
// and 9 on an exception. A 9 can also come from the table step, when Dados already holds the
// address, so only 0 means that the whole operation went through.
int TF_CEP::Consulta(const QString &pCEP)
{
    QString cep = pCEP;
    // Removes the hyphen only from the nine-character form: \"12345-678\" has it at index 5 and
    // becomes \"12345678\". Text of another shape goes to the service unchanged.
    if (cep.length() == 9 && cep.at(5) == u'-')
        cep.remove(5, 1);
    try {
        Inicializa();
        const QString hash = ServicoCepHashAut();
        const QString info = ServicoCepInfo();
        // Both credentials are required before the service is called. The exception is caught
        // below, so the caller sees it as 9.
        if (hash.isEmpty() || info.isEmpty())
            throw platform::Exception(QStringLiteral("Autenticação do serviço de CEP não configurada"));
        const CepStructArray resultado = GetISDMCep()->ConsultaCep(hash, cep, info);
        if (resultado.isEmpty())
            return -1;
        // Only the first address is used, even if the service returns several.
        const CepStruct &c = resultado.first();
        Dados.CodigoMunicipio = c.cod_munic;
        // SincronizaTabelas both searches and inserts this formatted value, so the format must
        // stay the same as in the stored rows or known codes would look new.
        Dados.CEP = CepComTraco(c.cep);
        Dados.Endereco = c.endereco;
        Dados.UF = c.uf;
        Dados.Municipio = c.nome_munic;
        Dados.Bairro = c.bairro;
        // Called last because it reads the fields of Dados assigned above and adds IDCidade to
        // them.
        SincronizaTabelas();
        return 0;
    } catch (const std::exception &) {
        return 9;
    }
}

// Ensures that the city and the CEP of Dados have local rows. The city comes first, since the CEP
// row stores its id; an existing row is left as it is in either table.
void TF_CEP::SincronizaTabelas()
{
    Q_Cidade->close();
    Q_Cidade->paramByName(QStringLiteral("uf")).setValue(Dados.UF);
    Q_Cidade->paramByName(QStringLiteral("descricao")).setValue(Dados.Municipio);
    Q_Cidade->open();
    // The match is on state and name together, so cities of the same name in different states stay
    // apart.
    if (!Q_Cidade->isEmpty()) {
        Dados.IDCidade = Q_Cidade->fieldByName(QStringLiteral("ID_CIDADE")).asId();
    } else {
        // A sequence number is drawn only for a new city, and serves as both its id and its
        // `codigo`.
        Dados.IDCidade = ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_CIDADE"));
        Q_InsereCidade->paramByName(QStringLiteral("id_cidade")).setValue(Dados.IDCidade);
        Q_InsereCidade->paramByName(QStringLiteral("codigo")).setValue(Dados.IDCidade);
        Q_InsereCidade->paramByName(QStringLiteral("descricao")).setValue(Dados.Municipio);
        Q_InsereCidade->paramByName(QStringLiteral("uf")).setValue(Dados.UF);
        bool numero = false;
        // The municipality code arrives as text. \" 1234567 \" is trimmed and stored as 1234567;
        // an empty or non-numeric text leaves `numero` false and stores null instead of 0.
        const qlonglong ibge = Dados.CodigoMunicipio.trimmed().toLongLong(&numero);
        Q_InsereCidade->paramByName(QStringLiteral("codigo_municipio_ibge"))
            .setValue(numero ? QVariant(ibge) : QVariant());
        Q_InsereCidade->execSQL();
    }
    Q_Cidade->close();

    Q_CEP->close();
    Q_CEP->paramByName(QStringLiteral("cep")).setValue(Dados.CEP);
    Q_CEP->open();
    // The answer is saved before the query is closed, as it cannot be asked of the closed query
    // afterwards.
    const bool existe = !Q_CEP->isEmpty();
    Q_CEP->close();
    // Dados.IDCidade is already set at this point, so the caller has the city id for a known code
    // too.
    if (existe)
        return;
    Q_InsereCEP->paramByName(QStringLiteral("cep")).setValue(Dados.CEP);
    Q_InsereCEP->paramByName(QStringLiteral("logradouro")).setValue(Dados.Endereco);
    Q_InsereCEP->paramByName(QStringLiteral("codigo_cidade")).setValue(Dados.IDCidade);
    Q_InsereCEP->paramByName(QStringLiteral("bairro")).setValue(Dados.Bairro);
    Q_InsereCEP->execSQL();
}

int TF_CEP::Pesquisa()
{
    // Besides a cancelled form, an OK without a search or with an empty list gives -2. The active
    // test comes before isEmpty, so an unopened dataset is not asked for its rows.
    if (showModal() != platform::ui::mrOk || !CDS->active() || CDS->isEmpty())
        return -2;
    // The grid row supplies only the code. The full address is asked of the service again, which
    // also brings in the table synchronisation and its return codes.
    return Consulta(CDS->fieldByName(QStringLiteral("Cep")).asString());
}

void TF_CEP::B_LocalizaClick(QObject *)
{
    // The service is called before the dataset is touched, so an exception leaves the previous
    // results in the grid. Unlike in Consulta, it is not caught here.
    const CepStructArray resultado =
        GetISDMCep()->ConsultaEndereco(ServicoCepHashAut(), edtEnd->value(), edtBairro->value(), edtMunic->value(),
                                       edtUf->value(), spnLimite->value(), ServicoCepInfo());
    CDS->createDataSet();
    // Controls stay detached while rows are appended, so the grid does not follow each one;
    // enableControls must run afterwards to show the list.
    CDS->disableControls();
    for (const CepStruct &c : resultado) {
        CDS->append();
        CDS->fieldByName(QStringLiteral("Cep")).setValue(CepComTraco(c.cep));
        CDS->fieldByName(QStringLiteral("Endereco")).setValue(c.endereco);
        CDS->fieldByName(QStringLiteral("Bairro")).setValue(c.bairro);
        CDS->fieldByName(QStringLiteral("Municipio")).setValue(c.nome_munic);
        CDS->fieldByName(QStringLiteral("Uf")).setValue(c.uf);
        CDS->post();
    }
    CDS->enableControls();
    // Appending leaves the last row current; moving to the first and focusing the grid lets the
    // user browse from the top and press Enter to accept.
    CDS->first();
    DBGrid1->setFocus();
}

void TF_CEP::B_OKClick(QObject *)
{
    // Setting the result ends showModal in Pesquisa, which then checks whether there is a row to
    // take.
    setModalResult(platform::ui::mrOk);
}

void TF_CEP::B_CancelaClick(QObject *)
{
    setModalResult(platform::ui::mrCancel);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kCidade", kCidade}, {"kCEP", kCEP}, {"kInsereCidade", kInsereCidade}, {"kInsereCEP", kInsereCEP});
