#pragma once
// TF_ListaCategorias: the list of a category table (the sales-order and the entry-invoice
// categories). It owns the cached query that its record-edit window edits, with its save
// statements, and the grid of the list; new, edit and delete go to the record-edit window, which
// the descendant creates in its FormCreate. A descendant gives its statements (composed from its
// stored columns), grid columns, starting values and the checks before posting.
#include "C_EntryGrid2.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

class TF_DetailGrid2;
namespace platform::controls {
class DBGrid;
}

class TF_ListaCategorias : public TF_EntryGrid2 {
    Q_OBJECT
public:
    ~TF_ListaCategorias() override;

    platform::controls::DBGrid *DBGrid1;

    // The statements that save the list's cache.
    struct Gravacao {
        QString insere;
        QString altera;
        QString exclui;
    };

    // The values a new row starts with: the key from its sequence, then the columns at 0, at 1
    // (over a 0) and the texts.
    // (Plain arrays, not std::span: its inline variables would be unique symbols, which keep a
    // library loaded after dlclose.)
    template <typename T>
    struct Lista {
        const T *inicio = nullptr;
        std::size_t tamanho = 0;
        template <std::size_t N>
        Lista(const T (&a)[N]) : inicio(a), tamanho(N)
        {
        }
        Lista(const std::vector<T> &v) : inicio(v.data()), tamanho(v.size()) {}
        const T *begin() const { return inicio; }
        const T *end() const { return inicio + tamanho; }
    };
    using Coluna = const char *;
    using ColunaComTexto = const char *const[2];
    struct ValoresIniciais {
        QString sequencia;
        Lista<Coluna> zero;
        Lista<Coluna> um;
        Lista<ColunaComTexto> textos;
    };
    static void AplicaValoresIniciais(platform::db::Dataset &linha, const QString &chave, const ValoresIniciais &v);

    // Handlers.
    void FormCreate(QObject *Sender) override;
    virtual void B_NovoClick(QObject *Sender);
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    virtual void DBGrid1DblClick(QObject *Sender);

protected:
    // The names of the list's data components, as the windows have always called them.
    struct Componentes {
        const char *consulta;
        const char *atualizacao;
        const char *fonte;
    };
    struct ColunaDaGrade {
        const char *campo;
        const char *titulo;
        int largura;
        bool tituloCentrado = false;
    };
    TF_ListaCategorias(QWidget *AOwner, const QString &nome, const QString &titulo, const Componentes &componentes,
                       const QString &sql, const Gravacao &gravacao, std::initializer_list<ColunaDaGrade> colunas,
                       QSize tamanhoCliente);

    // The record-edit window of the list's rows (created by the descendant's FormCreate).
    virtual TF_DetailGrid2 *Detalhe() const = 0;

    platform::db::Query *consulta;
    platform::db::UpdateSQL *atualizacao;
    platform::db::DataSource *fonte;
};
