#include "U_Globais.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "EnvioEmSegundoPlano.h"
#include "U_Erro.h"
#include "U_MapeamentoECOTRACE.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "report/PrintDialog.h"
#include "textprint/ImpressaoEmSegundoPlano.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

void InicializaUnidades()
{
    CriaListasECOTRACE();
    InstalaVisualizador();
    DefineRelogioLocal(&platform::ui::now);
}

void FinalizaUnidades()
{
    // The library's code must stay loaded while a send or a print job off the window's thread
    // runs.
    envio_externo::EncerraEnvios();
    platform::textprint::waitForRawJobs(120000);
    platform::report::releaseSystemPrinter();
    LiberaListasECOTRACE();
}

void CriaDialogosGlobais()
{
    auto &aplicacao = platform::ui::Application::instance();
    if (!F_PesquisaGlobal) {
        F_PesquisaGlobal = platform::ui::create<TF_PesquisaGlobal>(nullptr);
        aplicacao.own(F_PesquisaGlobal);
    }
    if (!F_PesquisaGlobal2) {
        F_PesquisaGlobal2 = platform::ui::create<TF_PesquisaGlobal2>(nullptr);
        aplicacao.own(F_PesquisaGlobal2);
    }
    if (!F_PesquisaGlobal5) {
        F_PesquisaGlobal5 = platform::ui::create<TF_PesquisaGlobal5>(nullptr);
        aplicacao.own(F_PesquisaGlobal5);
    }
    if (!F_PesquisaGlobal5Report) {
        F_PesquisaGlobal5Report = platform::ui::create<TF_PesquisaGlobal5Report>(nullptr);
        aplicacao.own(F_PesquisaGlobal5Report);
    }
    if (!F_Erro) {
        F_Erro = platform::ui::create<TF_Erro>(nullptr);
        platform::ui::Application::instance().own(F_Erro);
    }
}

void LiberaDialogosGlobais()
{
    // The multi-select lookup stays with the application object.
    if (TF_PesquisaGlobal *p = F_PesquisaGlobal) {
        F_PesquisaGlobal = nullptr;
        delete p;
    }
    if (TF_PesquisaGlobal2 *p = F_PesquisaGlobal2) {
        F_PesquisaGlobal2 = nullptr;
        delete p;
    }
    if (TF_PesquisaGlobal5 *p = F_PesquisaGlobal5) {
        F_PesquisaGlobal5 = nullptr;
        delete p;
    }
    if (TF_Erro *erro = F_Erro) {
        F_Erro = nullptr;
        delete erro;
    }
}

void InstalaTratadorExcecoes()
{
    platform::ui::setExceptionHandler([](const std::exception &e) {
        if (F_Erro) {
            F_Erro->Translate(nullptr, e);
            return;
        }
        platform::ui::messageBox(TF_Erro::MensagemDe(e), QStringLiteral("Erro"), platform::ui::MB_ICONERROR);
    });
}
