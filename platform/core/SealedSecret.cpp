#include "core/SealedSecret.h"

#include "core/Errors.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace platform {

namespace {

constexpr int kNonce = 12, kTag = 16;
constexpr char kPrefix[] = "s1:";
constexpr int kPrefixSize = 3;

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

} // namespace

QByteArray secretKeyFromSetting(const char *setting)
{
    const QString path = qEnvironmentVariable(setting).trimmed();
    if (path.isEmpty())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = f.readAll();
    if (content.trimmed().isEmpty())
        return {};
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

QString sealSecret(const QString &secret, const QByteArray &key, const QByteArray &context)
{
    if (key.size() != 32)
        throw Exception(QStringLiteral("A chave de proteção de senhas não está configurada"));
    QByteArray nonce(kNonce, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonce) != 1)
        throw Exception(QStringLiteral("Não foi possível proteger a senha"));
    const QByteArray plain = secret.toUtf8();
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    QByteArray tag(kTag, Qt::Uninitialized);
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0, total = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *n = reinterpret_cast<const unsigned char *>(nonce.constData());
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, n) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(context.constData()),
                                int(context.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                                reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()) == 1;
    if (!ok)
        throw Exception(QStringLiteral("Não foi possível proteger a senha"));
    out.truncate(total);
    return QString::fromLatin1(QByteArray(kPrefix) + (nonce + out + tag).toBase64());
}

std::optional<QString> openSecret(const QString &sealed, const QByteArray &key, const QByteArray &context)
{
    const QByteArray texto = sealed.toLatin1();
    if (key.size() != 32 || !texto.startsWith(kPrefix))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(texto.mid(kPrefixSize), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonce + kTag)
        return std::nullopt;
    const QByteArray &all = decoded.decoded;
    const QByteArray nonce = all.left(kNonce), tag = all.right(kTag);
    const QByteArray cipher = all.mid(kNonce, all.size() - kNonce - kTag);
    QByteArray plain(cipher.size() + 16, Qt::Uninitialized);
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0, total = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *n = reinterpret_cast<const unsigned char *>(nonce.constData());
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, n) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(context.constData()),
                                int(context.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &len,
                                reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) == 1;
    total = len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, const_cast<char *>(tag.constData())) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + total, &len) == 1;
    if (!ok)
        return std::nullopt;
    total += len;
    plain.truncate(total);
    return QString::fromUtf8(plain);
}

} // namespace platform
