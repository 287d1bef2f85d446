// SPDX-License-Identifier: MIT
#pragma once

#include <git2.h>

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace corvane {

// The proxy a transfer from an http URL goes through, found where git finds it and in the same order:
// remote.<name>.proxy, http.<url>.proxy (the URL cut back a path segment at a time), http.proxy, then
// http_proxy or HTTP_PROXY unless no_proxy (or NO_PROXY) names the host. A configured empty value means
// no proxy. libgit2 reaches https remotes through the same settings itself.
class HttpProxyLookup {
public:
    // The proxy for fetching url into repository as remoteName; with no repository (a clone), git's
    // default configuration counts. nullopt: connect directly.
    static std::optional<QUrl> forRemote(git_repository* repository, const QByteArray& remoteName, const QUrl& url);

    // Whether a no_proxy list ("example.org, .internal, host:8080, *") names the URL's host.
    static bool isExempt(const QUrl& url, const QByteArray& noProxy);

    // A proxy as configured ("host:3128", "http://user:secret@host:3128") as a URL; the scheme defaults
    // to http and the port to the scheme's.
    static QUrl proxyUrl(const QString& configured);
};

} // namespace corvane
