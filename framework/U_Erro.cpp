#include "U_Erro.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/Application.h"
#include "ui/UiSeam.h"

#include "core/TextConstant.h"
#include <QApplication>
#include <QStyle>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_Erro *F_Erro = nullptr;

namespace {
const QColor kNavy(0, 0, 128);
// The text the database's error package derives from a raw message.
constexpr platform::TextConstant kMensagemErro = u"select zorva.pkg_erro__mensagem_erro(:1) mensagem";
// The accounting road: the database records the inconsistencies, and clears them afterwards.
constexpr platform::TextConstant kGravaInconsistencias =
    u"DO $$BEGIN  PERFORM ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL__grava_inconsistencia();END$$";
constexpr platform::TextConstant kZeraInconsistencias =
    u"DO $$BEGIN  PERFORM ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL__zera_inconsistencia();"
    u"  DELETE FROM ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END$$";
} // namespace

ZORVA_SQL_UNIT({"kMensagemErro", kMensagemErro}, {"kGravaInconsistencias", kGravaInconsistencias},
               {"kZeraInconsistencias", kZeraInconsistencias});

TF_Erro::TF_Erro(QWidget *AOwner) : Form(AOwner, QStringLiteral("F_Erro"))
{
    setCaption(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    // The background: a white sheet with a navy frame and a light band behind the icon.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setStyleSheet(QStringLiteral("QLabel#Image1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                         "stop:0 #dfe6f3, stop:0.12 white); border: 1px solid navy; }"));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(14, 16, 32, 32);
    Image2->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(60, 16, 404, 140);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, kNavy);
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);

    SpeedButton1 = new SpeedButton(QStringLiteral("&OK"), this, QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton1->setGeometry(200, 166, 80, 28);
    SpeedButton1->setCursor(Qt::PointingHandCursor);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 =
        PopupMenu1->addItem(QStringLiteral("Copiar informações técnicas"), QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 =
        PopupMenu1->addItem(QStringLiteral("Fechar"), QStringLiteral("Fechar1"), shortcutKeys(QStringLiteral("Enter")));
    PopupMenu1->attachTo(Memo1);

    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    Fechar1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    Copiarinformaestcnicas1->onClick = [this](QObject *s) { Copiarinformaestcnicas1Click(s); };
    onShow = [this] { Memo1->setFocus(); };
}

TF_Erro::~TF_Erro()
{
    if (F_Erro == this)
        F_Erro = nullptr;
}

QString TF_Erro::MensagemDe(const std::exception &E)
{
    const auto *pe = dynamic_cast<const platform::Exception *>(&E);
    QString texto = pe ? pe->message() : QString::fromUtf8(E.what());
    if (const auto *de = dynamic_cast<const platform::DatabaseError *>(&E)) {
        if (!de->detail().isEmpty())
            texto += QStringLiteral("\nDETAIL: ") + de->detail();
        if (!de->hint().isEmpty())
            texto += QStringLiteral("\nHINT: ") + de->hint();
    }
    return texto;
}

void TF_Erro::Translate(QObject *, const std::exception &E)
{
    if (dynamic_cast<const platform::Abort *>(&E))
        return;
    const QString mensagem = MensagemDe(E);
    if (mensagem.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        ContabilizacaoOnline();
        return;
    }
    sMensagemTecnica = mensagem;
    // The database's explanation when it can give one; the raw message when it cannot (the
    // connection that failed may be the one it would be asked on).
    QString texto = mensagem;
    try {
        Query q(this);
        q.setSql(kMensagemErro);
        q.paramByName(QStringLiteral("1")).setAsString(mensagem);
        q.open();
        texto = q.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const std::exception &) {
    }
    Memo1->setPlainText(texto);
    centreOnScreen(); // at every showing, not only the first
    showModal();
}

void TF_Erro::ContabilizacaoOnline()
{
    {
        platform::db::executeSql(BaseDados(), kGravaInconsistencias);
    }
    auto *janela = platform::ui::create<TF_ProcessarContabilizacaoInconsistencia>(nullptr);
    F_ProcessarContabilizacaoInconsistencia = janela;
    ui::Application::instance().own(janela);
    auto limpa = [] { platform::db::executeSql(BaseDados(), kZeraInconsistencias); };
    try {
        janela->Q_Inconsistencia->close();
        janela->Q_Inconsistencia->open();
        if (!janela->Q_Inconsistencia->isEmpty())
            janela->showModal();
    } catch (...) {
        janela->release();
        limpa();
        throw;
    }
    janela->release();
    limpa();
}

void TF_Erro::SpeedButton1Click(QObject *)
{
    setModalResult(ui::mrOk);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *)
{
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString texto;
    for (const QString &l : linhas)
        texto += l + u'\n';
    ui::seam().setClipboardText(texto);
}
