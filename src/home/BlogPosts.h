#pragma once

#include <core/ShopRequest.h>

#include <QJsonArray>

#include <functional>

class QObject;

// The blog's post lists as the blog screen's lists and the main page's post blocks ask for them.
namespace blogposts {

// Asks for the latest posts of a blog category (0 or -1: the whole blog) on behalf of the
// receiver, through the lane (one list's requests replace each other). done gets the post
// records of the reply's "posts" list, in order (elements that are not records are left out);
// a reply without such a list is a failure like a reply of another kind.
void request(QObject *receiver, RequestLane &lane, int catId, int count,
             std::function<void(const QJsonArray &posts)> done, ShopRequest::Failed failed);

} // namespace blogposts
