/*
 * Builds the invite-code addresses from the current shop base address, and their POST bodies. Each
 * body is a compact JSON object escaped as the single form field "in".
 */
#include "LinkaMakerInvaite.h"

#include "LInkMaker.h"
#include "ParseData.h"

#include <QJsonObject>

namespace {

// If the object cannot be written as JSON, the text {} is escaped instead, so a body is produced
// either way.
QString inviteBody(const QJsonObject &in)
{
    return QStringLiteral("in=") +
           LInkMaker::escape(ParseData()
                                 .dic2Json(in, ParseData::JsonFormat::Compact)
                                 .value_or(QStringLiteral("{}")),
                             LInkMaker::Escaping::FormBody);
}

} // namespace

QString LinkaMakerInvaite::getMyCodeURL() const
{
    return LInkMaker().getBaseUrl() + QStringLiteral("/dravik/get_icode");
}

QString LinkaMakerInvaite::getMakeCodeURL() const
{
    return LInkMaker().getBaseUrl() + QStringLiteral("/dravik/make_icode");
}

QString LinkaMakerInvaite::getApplayCodeURL() const
{
    return LInkMaker().getBaseUrl() + QStringLiteral("/dravik/apply_icode");
}

QString LinkaMakerInvaite::getMyCodeParm(qint64 customerId) const
{
    // The id goes as decimal text, so 42 gives {"uid":"42"}, a JSON string rather than a number.
    return inviteBody({{QStringLiteral("uid"), QString::number(customerId)}});
}

QString LinkaMakerInvaite::getMakeCodeParm(qint64 customerId) const
{
    // Making a code sends the same body as looking one up: only the customer id.
    return getMyCodeParm(customerId);
}

QString LinkaMakerInvaite::getApplayCodeParm(const QString &userName, const QString &password,
                                             const QString &invitor) const
{
    return inviteBody({{QStringLiteral("username"), userName},
                       {QStringLiteral("password"), password},
                       {QStringLiteral("invitor"), invitor}});
}
