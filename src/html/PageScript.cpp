/*
 * Builds the JavaScript the page window runs: a bootstrap injected with each document, the call
 * that completes a loaded page, and the call that hides scroll bars once the window is fitted. The
 * bootstrap connects the web channel to the "sink" and "report" objects and queues any completion
 * that arrives before the channel is ready. Completion replaces placeholders in body text outside
 * script and style elements, hooks clicks and form submits, and reports the serial, scroll size
 * and title through report.done. A click sends the sink a triple: for a link its href and target,
 * for a button its name and type, otherwise "submit" with "entry" when any form's action is
 * ACT_NEW_HIGHSCORE_ENTRY.
 */
#include "html/PageScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace html {

namespace {

// Clicks are taken in the hooked element's own listener, so a click on an image or text inside
// a link counts as the link's. The default action is always cancelled: pages never navigate
// by a click. Forms never submit either.
const char* const kBootstrap = R"JS(
(function () {
    var sink = null, report = null, waiting = [];
    new QWebChannel(qt.webChannelTransport, function (channel) {
        sink = channel.objects.sink;
        report = channel.objects.report;
        waiting.splice(0).forEach(function (run) { run(); });
    });
    function whenReady(run) { if (report) run(); else waiting.push(run); }

    function hasEntryForm() {
        return Array.prototype.some.call(document.forms, function (form) {
            return form.getAttribute('action') === 'ACT_NEW_HIGHSCORE_ENTRY';
        });
    }
    function describe(element) {
        switch (element.tagName) {
        case 'A': return ['anchor', element.href, element.getAttribute('target') || ''];
        case 'BUTTON': return ['button', element.getAttribute('name') || '', element.getAttribute('type') || ''];
        default: return ['submit', hasEntryForm() ? 'entry' : '', ''];
        }
    }
    function onClick(event) {
        event.preventDefault();
        event.stopPropagation();
        var what = describe(event.currentTarget);
        if (sink) sink.click(what[0], what[1], what[2]);
    }
    function hookClicks() {
        var selector = 'a, button, input[type=button], input[type=submit], input[type=reset], input[type=image]';
        document.querySelectorAll(selector).forEach(function (element) {
            element.addEventListener('click', onClick);
        });
        Array.prototype.forEach.call(document.forms, function (form) {
            form.addEventListener('submit', function (event) { event.preventDefault(); });
        });
    }
    // Text nodes only, so markup and attributes are never touched; each placeholder is
    // replaced everywhere, searching on after every inserted value.
    function replacePlaceholders(pairs) {
        if (!document.body) return;
        var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
            acceptNode: function (node) {
                var tag = node.parentNode.nodeName;
                return tag === 'SCRIPT' || tag === 'STYLE' ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
            }
        });
        var nodes = [];
        while (walker.nextNode()) nodes.push(walker.currentNode);
        nodes.forEach(function (node) {
            var text = node.data;
            pairs.forEach(function (pair) { text = text.split(pair[0]).join(pair[1]); });
            if (text !== node.data) node.data = text;
        });
    }
    window.jigsawComplete = function (serial, pairs) {
        whenReady(function () {
            replacePlaceholders(pairs);
            hookClicks();
            var root = document.scrollingElement || document.documentElement;
            report.done(serial, root.scrollWidth, root.scrollHeight, document.title);
        });
    };
})();
)JS";

} // namespace

QString PageBootstrapScript()
{
    // The web channel library comes first in the script because the bootstrap calls new
    // QWebChannel as it runs.
    QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    // qFatal ends the program, so a missing resource never yields a page without its channel.
    if (!channel.open(QIODevice::ReadOnly))
        qFatal("qwebchannel.js is missing from the Qt WebChannel resources");
    // The bootstrap, placed after the channel library, is one self-running function, so its
    // helpers stay out of the page's globals.
    return QString::fromUtf8(channel.readAll()) + QString::fromUtf8(kBootstrap);
}

QString PageCompleteCall(int serial, const std::vector<std::pair<QString, QString>>& placeholders)
{
    QJsonArray pairs;
    // Pairs are applied in list order to each text node, so a value inserted by an earlier pair is
    // searched again by every later pair.
    for (const auto& [placeholder, value] : placeholders)
        pairs.append(QJsonArray{placeholder, value});
    // Compact JSON of an array of arrays is also a valid JavaScript array literal, with quotes and
    // line breaks in values escaped. Serial 3 with ("CURRENT_NAME", "Ann") gives jigsawComplete(3,
    // [["CURRENT_NAME","Ann"]]); and the serial, filled first, cannot meet a "%" in the values.
    return QStringLiteral("jigsawComplete(%1, %2);")
        .arg(serial)
        .arg(QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact)));
}

QString HideScrollBarsCall(bool horizontal, bool vertical)
{
    // With neither flag this is "if (document.body) {}", which does nothing; the check skips
    // documents without a body.
    return QStringLiteral("if (document.body) {%1%2}")
        .arg(horizontal ? QStringLiteral(" document.body.style.overflowX = 'hidden';") : QString())
        .arg(vertical ? QStringLiteral(" document.body.style.overflowY = 'hidden';") : QString());
}

} // namespace html
