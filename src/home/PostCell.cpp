#include "PostCell.h"

#include "ShopNames.h"
#include <core/Json.h>
#include <core/LInkMaker.h>

#include <platform/ImageView.h>

#include <QLabel>

PostCell::PostCell(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_title(new QLabel(this))
    , m_picture(new platform::ImageView(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_title->setTextFormat(Qt::PlainText);
    shopnames::readFromTheRight(m_title);
    m_title->setWordWrap(true);
    // Room at the line ends: a wrapped line of Persian with Latin in it may draw a little wider
    // than it was measured.
    m_title->setContentsMargins(6, 0, 6, 0);
    m_picture->setContentMode(platform::ImageView::ContentMode::AspectFill);
}

void PostCell::fill(const QJsonObject &post)
{
    m_title->setText(json::text(post, QStringLiteral("Post_title")));
    const QJsonValue pic = post.value(QStringLiteral("Post_pic"));
    // No address (null, or the empty text): the placeholder, and no picture is asked for.
    m_picture->setImage(pic.isNull() ? QUrl() : LInkMaker::pictureUrl(json::toText(pic)));
}

void PostCell::prepareForReuse()
{
    m_title->clear();
    m_picture->setImage(QUrl());
}
