#include "FreightBills.h"

#include "core/Errors.h"
#include "db/SqlRegistry.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace host {

namespace pt = platform::textprint;

void FreightBillsPrinter::setTamanhoQteLPP(LinhasPorPolegada lpp)
{
    impressora.TamanhoQteLPP = lpp == LinhasPorPolegada::Oito ? pt::TamanhoLPP::Oito : pt::TamanhoLPP::Seis;
}

void FreightBillsPrinter::setFonteTamanhoPadrao(Passo passo)
{
    switch (passo) {
    case Passo::S10cpp: impressora.FonteTamanhoPadrao = pt::TamanhoFonte::S10cpp; break;
    case Passo::S12cpp: impressora.FonteTamanhoPadrao = pt::TamanhoFonte::S12cpp; break;
    case Passo::S17cpp: impressora.FonteTamanhoPadrao = pt::TamanhoFonte::S17cpp; break;
    case Passo::S20cpp: impressora.FonteTamanhoPadrao = pt::TamanhoFonte::S20cpp; break;
    }
}

namespace {

pt::Fontes fontesDe(unsigned fontes)
{
    pt::Fontes f;
    if (fontes & zorva::FreightBillPrinter::normal)
        f |= pt::normal;
    if (fontes & zorva::FreightBillPrinter::comp17)
        f |= pt::comp17;
    return f;
}

} // namespace

void FreightBillsPrinter::ImpF(int linha, int coluna, const QString &texto, unsigned fontes)
{
    impressora.ImpF(linha, coluna, texto, fontesDe(fontes));
}

void FreightBillsPrinter::ImpD(int linha, int coluna, const QString &texto, unsigned fontes)
{
    impressora.ImpD(linha, coluna, texto, fontesDe(fontes));
}

void FreightBillsPrinter::Fechar()
{
    if (entrega)
        impressora.Fechar();
}

const char *FreightBills::sqlFretes()
{
    return R"(/*PRG# 5128*/
SELECT * FROM(
SELECT F.ID_FRETE_CTRC, F.CODIGO_EMPRESA, F.NUMERO_CTRC, F.SITUACAO, F.QUEMPAGA,
       CASE WHEN F.CODIGO_NATUREZA_OPERACAO = TRUNC(F.CODIGO_NATUREZA_OPERACAO)
            THEN TRIM(TO_CHAR(F.CODIGO_NATUREZA_OPERACAO, '9999'))
            ELSE TRIM(TO_CHAR(F.CODIGO_NATUREZA_OPERACAO, '9999.9')) END AS CODIGO_NATUREZA_OPERACAO,
       CAST(F.DATA_EMISSAO AS date) AS DATA_EMISSAO,
       ER.NOME AS NOME_REMETENTE, CONCAT(ER.ENDERECO, ' ', ER.NUMERO) AS END_REMETENTE,
       CR.DESCRICAO AS CID_REMETENTE, ER.UF AS UF_REMETENTE, ER.CPF_CNPJ AS CPF_CNPJ_REMETENTE,
       COALESCE(ER.INSCRICAO_ESTADUAL, ER.IDENTIDADE) AS RG_INSC_REMETENTE,
       ED.NOME AS NOME_DESTINATARIO, CONCAT(ED.ENDERECO, ' ', ED.NUMERO) AS END_DESTIN,
       CD.DESCRICAO AS CID_DESTIN, ED.UF AS UF_DESTIN, ED.CPF_CNPJ AS CPF_CNPJ_DESTINATARIO,
       COALESCE(ED.INSCRICAO_ESTADUAL, ED.IDENTIDADE) AS RG_INSC_DESTINATARIO,
       F.ENDERECO_DESTINATARIO, F.CIDADE_DESTINATARIO, F.UF_DESTINATARIO,
       EC.NOME AS NOME_CONSIGNATARIO, EC.CPF_CNPJ AS CPF_CNPJ_CONSIGNATARIO,
       COALESCE(EC.INSCRICAO_ESTADUAL, EC.IDENTIDADE) AS RG_INSC_CONSIGNATARIO,
       F.ENDERECO_CONSIGNATARIO, F.CIDADE_CONSIGNATARIO, F.UF_CONSIGNATARIO,
       CC.DESCRICAO AS CIDADE_COLETA, CC.UF AS UF_COLETA, CE.DESCRICAO AS CIDADE_ENTREGA, CE.UF AS UF_ENTREGA,
       CP.DESCRICAO AS CIDADE_PLACA, CP.UF AS UF_PLACA, F.UF_PLACA AS UF_PLACA_V,
       NS.CODIGO_EMPRESA AS EMPRESA_NOTA, NS.NOTA_SAIDA,
       COALESCE(F.NOTA_SAIDA_TRANSPORTADA, NS.NOTA_SAIDA, 0) AS NOTA_SAIDA_TRANSPORTADA,
       NC.DESCRICAO AS DESCRICAO_NATUREZA,
       T.RAZAO_SOCIAL AS RAZAO_SOCIAL_TRANSPORTADORA, T.ENDERECO AS ENDERECO_TRANSPORTADORA,
       T.CIDADE AS CIDADE_TRANSPORTADORA, T.CNPJ AS CGC_TRANSPORTADORA, T.TELEFONE AS TELEFONE_TRANSPORTADORA,
       COALESCE(M.NOME, EM.NOME) AS NOME_MOTORISTA, M.NUMERO_CNH AS CNH_MOTORISTA, EM.CPF_CNPJ AS CPF_MOTORISTA,
       EM.IDENTIDADE AS RG_MOTORISTA, EM.TELEFONE AS FONE_MOTORISTA,
       F.PESO_FRETE, ROUND(F.VALOR_SUBTOTAL, 2) AS VALOR_SUBTOTAL, ROUND(F.VALOR_TOTAL, 2) AS VALOR_TOTAL,
       ROUND(F.BASE_CALCULO, 2) AS BASE_CALCULO, F.VALOR_SEC_CAT, F.VALOR_DESPESAS, F.VALOR_PEDAGIO,
       F.VALOR_OUTROS, F.ALIQUOTA, F.VALOR_ICMS,
       F.QTDE_VOLUMES, F.ESPECIE, F.PESO_FATURA, F.M3_LITROS, F.TOTAL_FATURA, F.OBSERVACAO,
       COALESCE(F.PROPRIEDADE_RURAL_REMETENTE, 0) AS PROPRIEDADE_RURAL_REMETENTE,
       COALESCE(F.PROPRIEDADE_RURAL_DESTINATARIO, 0) AS PROPRIEDADE_RURAL_DESTINATARIO,
       F.ID_PROPRIEDADE_REMETENTE, F.ID_PROPRIEDADE_DESTINATARIO,
       F.SEQUENCIAL_NOTA_SAIDA, F.SEQUENCIAL_NOTA_SAIDA_FRETE,
       F.PLACA, F.PLACA_CARRETA, F.MARCA_VEICULO,
       CASE F.QUEMPAGA WHEN 0 THEN 'Pago' WHEN 1 THEN 'A Pagar' WHEN 3 THEN 'Pago por' END AS PAGO_PAGAR
  FROM ZORVA_PEC.FRETE_CTRC F
  JOIN ZORVA_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE
  JOIN ZORVA_VEN.ENTIDADE ED ON ED.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO
  LEFT JOIN ZORVA_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = F.ID_ENTIDADE_CONSIGNATARIO
  LEFT JOIN ZORVA_FIN.CIDADE CR ON CR.ID_CIDADE = ER.ID_CIDADE
  LEFT JOIN ZORVA_FIN.CIDADE CD ON CD.ID_CIDADE = ED.ID_CIDADE
  JOIN ZORVA_FIN.CIDADE CC ON CC.ID_CIDADE = F.ID_CIDADE_COLETA
  JOIN ZORVA_FIN.CIDADE CE ON CE.ID_CIDADE = F.ID_CIDADE_ENTREGA
  LEFT JOIN ZORVA_FIN.CIDADE CP ON CP.ID_CIDADE = F.ID_CIDADE_PLACA
  LEFT JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA
  JOIN ZORVA_PEC.NATUREZA_CARGA NC ON NC.ID_NATUREZA_CARGA = F.ID_NATUREZA_CARGA
  LEFT JOIN ZORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = F.TRANSPORTADORA
  LEFT JOIN ZORVA_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = F.CODIGO_MOTORISTA
  LEFT JOIN ZORVA_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = M.ID_ENTIDADE
 WHERE F.CODIGO_EMPRESA = $1
   AND F.SITUACAO IN ($2, $3, $4)
   AND F.DATA_EMISSAO BETWEEN $5 AND $6
) X
 ORDER BY NUMERO_CTRC, DATA_EMISSAO)";
}

const char *FreightBills::sqlPropriedadeRural()
{
    return R"(SELECT P.DESCRICAO AS PROPRIEDADE, C.DESCRICAO AS CIDADE, C.UF,
       P.ENDERECO, P.INSCRICAO_PRODUTOR AS INSCRICAO,
       COALESCE(P.CNPJ_PROPRIEDADE, E.CPF_CNPJ) AS CPF
  FROM ZORVA_PEC.PROPRIEDADE_RURAL P
  JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE
  LEFT JOIN ZORVA_FIN.CEP CEP ON CEP.CEP = P.CEP
  LEFT JOIN ZORVA_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE
 WHERE P.ID_PROPRIEDADE_RURAL = $1)";
}

ZORVA_SQL_UNIT({"sqlFretes", [] { return QString::fromUtf8(FreightBills::sqlFretes()); }},
               {"sqlPropriedadeRural", [] { return QString::fromUtf8(FreightBills::sqlPropriedadeRural()); }});

QList<FreightBills::Linha> FreightBills::consulta(const char *sql, const QList<QByteArray> &parametros) const
{
    std::vector<const char *> valores;
    for (const QByteArray &p : parametros)
        valores.push_back(p.isNull() ? nullptr : p.constData());
    std::unique_ptr<PGresult, void (*)(PGresult *)> res(
        PQexecParams(m_conn, sql, int(valores.size()), nullptr, valores.data(), nullptr, nullptr, 0), PQclear);
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK)
        throw platform::Exception(QString::fromUtf8(PQresultErrorMessage(res.get())).trimmed());
    QList<Linha> linhas;
    const int colunas = PQnfields(res.get());
    for (int r = 0; r < PQntuples(res.get()); ++r) {
        Linha linha;
        for (int c = 0; c < colunas; ++c) {
            const QString nome = QString::fromUtf8(PQfname(res.get(), c)).toUpper();
            if (PQgetisnull(res.get(), r, c)) {
                linha.insert(nome, QVariant());
                continue;
            }
            const QByteArray texto(PQgetvalue(res.get(), r, c));
            switch (PQftype(res.get(), c)) {
            case 20: // int8
            case 21: // int2
            case 23: // int4
                linha.insert(nome, texto.toLongLong());
                break;
            case 1082: // date
                linha.insert(nome, QDate::fromString(QString::fromLatin1(texto), Qt::ISODate));
                break;
            default: // texts, and numerics as their exact decimal text
                linha.insert(nome, QString::fromUtf8(texto));
            }
        }
        linhas.append(linha);
    }
    return linhas;
}

QVariant FreightBills::coluna(const Linha *linha, const QString &nome, const char *consulta)
{
    if (!linha)
        throw platform::Exception(QStringLiteral("%1: não há registro corrente").arg(QLatin1String(consulta)));
    const auto it = linha->constFind(nome.toUpper());
    if (it == linha->constEnd())
        throw platform::Exception(QStringLiteral("%1: campo '%2' não encontrado").arg(QLatin1String(consulta), nome));
    return *it;
}

void FreightBills::FiltrarTipo()
{
    m_linhas.clear();
    m_selecao.clear();
    m_atual = -1;
    const QByteArray branco(" ");
    m_linhas =
        consulta(sqlFretes(), {QByteArray::number(empresa), cbPendentes ? "P" : branco, cbImpressos ? "I" : branco,
                               cbCancelados ? "C" : branco, dataInicial.toString(Qt::ISODate).toLatin1(),
                               dataFinal.toString(Qt::ISODate).toLatin1()});
    m_atual = m_linhas.isEmpty() ? -1 : 0;
}

bool FreightBills::seleciona(qint64 numeroCtrc)
{
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].value(QStringLiteral("NUMERO_CTRC")).toString() == QString::number(numeroCtrc)) {
            if (!m_selecao.contains(i))
                m_selecao.append(i);
            return true;
        }
    return false;
}

void FreightBills::vaiParaSelecionado(int indice)
{
    if (indice < 0 || indice >= m_selecao.size())
        throw platform::Exception(QStringLiteral("Q_Fretes: não há seleção %1").arg(indice));
    m_atual = m_selecao[indice];
}

QVariant FreightBills::Q_Fretes(const QString &nome) const
{
    return coluna(m_atual >= 0 ? &m_linhas[m_atual] : nullptr, nome, "Q_Fretes");
}

void FreightBills::abrePropriedadeRural(const QVariant &propriedade)
{
    m_propriedadeAberta = false;
    m_propriedade =
        consulta(sqlPropriedadeRural(), {propriedade.isNull() ? QByteArray() : propriedade.toString().toUtf8()});
    m_propriedadeAberta = true;
}

QVariant FreightBills::Q_PropriedadeRural(const QString &nome) const
{
    if (!m_propriedadeAberta)
        throw platform::Exception(QStringLiteral("Q_PropriedadeRural: a consulta não está aberta"));
    // An empty result reads every known column as null.
    static const Linha vazia{{QStringLiteral("PROPRIEDADE"), {}}, {QStringLiteral("CIDADE"), {}},
                             {QStringLiteral("UF"), {}},          {QStringLiteral("ENDERECO"), {}},
                             {QStringLiteral("INSCRICAO"), {}},   {QStringLiteral("CPF"), {}}};
    return coluna(m_propriedade.isEmpty() ? &vazia : &m_propriedade.first(), nome, "Q_PropriedadeRural");
}

QString FreightBills::RemoveChar(const QString &texto) const
{
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] <= u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1] <= u' ')
        --fim;
    QString out = texto;
    for (qsizetype i = 0; i < fim - inicio; ++i)
        if (out[i] == u'\r' || out[i] == u'\n')
            out[i] = u' ';
    return out;
}

} // namespace host
