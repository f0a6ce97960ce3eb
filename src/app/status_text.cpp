/*
 * Builds the Chinese words of the status line and of panel notices. Every time is shown at a fixed
 * UTC+8 offset, whatever the machine's zone. feedStatusParts joins the updating, offline or
 * refreshed text with the lag and disk notes. The offline and older-page texts take their reason
 * from failureWords, and the store texts describe how opening the bar store went.
 */
#include "app/status_text.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

namespace zorvik {
namespace {

QDateTime chinaTime(UnixSeconds at) {
    // A fixed offset, not a named zone, so no daylight-saving rule applies.
    return QDateTime::fromSecsSinceEpoch(at, QTimeZone(8 * 3600));
}

}  // namespace

QString refreshedText(UnixSeconds at, UnixSeconds now) {
    const QDateTime when = chinaTime(at);
    // The days are compared in China time: at 23:59 and now 00:01 the next China day gives "MM-dd
    // HH:mm", not the clock time alone.
    const bool today = when.date() == chinaTime(now).date();
    return QStringLiteral("已更新 %1")
        .arg(when.toString(today ? QStringLiteral("HH:mm:ss") : QStringLiteral("MM-dd HH:mm")));
}

QString failureWords(FetchFailure failure) {
    switch (failure) {
        case FetchFailure::TimedOut:
            return QStringLiteral("超时");
        case FetchFailure::NoConnection:
            return QStringLiteral("无法连接");
        // None, Unreadable and any value outside the enum all get the unreadable-reply words
        // below.
        case FetchFailure::None:
        case FetchFailure::Unreadable:
            break;
    }
    return QStringLiteral("服务的回答无法读取");
}

QString offlineText(std::optional<UnixSeconds> asOf, FetchFailure failure) {
    // Without asOf there is no stored time to show, only the reason.
    if (!asOf) return QStringLiteral("离线：没有保存的数据（%1）").arg(failureWords(failure));
    return QStringLiteral("离线：显示 %1 的数据（%2）")
        .arg(chinaTime(*asOf).toString(QStringLiteral("MM-dd HH:mm")), failureWords(failure));
}

QString olderPagesText(bool paging, std::optional<FetchFailure> failure) {
    if (paging) return QStringLiteral("正在载入更早的K线…");
    if (failure) return QStringLiteral("更早的K线载入失败（%1），稍后重试").arg(failureWords(*failure));
    // Neither paging nor a failure: an empty string, so the panel shows no notice.
    return {};
}

QStringList feedStatusParts(const FeedStatus& status, UnixSeconds now) {
    QStringList parts;
    // Only one of these is shown, in order of precedence: updating beats a failure, and a failure
    // beats the refreshed time.
    if (status.updating) {
        parts << QStringLiteral("正在更新…");
    } else if (status.failure) {
        parts << offlineText(status.asOf, *status.failure);
    } else if (status.asOf && (!status.notWritten || status.diskFull)) {
        // A reply the store could not take is drawn, but "已更新" would promise
        // it is kept, save beside the full disk that says why it is not.
        parts << refreshedText(*status.asOf, now);
    }
    // The lag note appears only beside the refreshed text or alone, never while updating or
    // offline.
    if (status.lagging && !status.updating && !status.failure) parts << QStringLiteral("行情源数据较旧");
    // A full disk replaces the not-written note. With both flags and asOf set, the parts are the
    // refreshed text, then "磁盘已满".
    if (status.diskFull) {
        parts << QStringLiteral("磁盘已满");
    } else if (status.notWritten) {
        parts << QStringLiteral("无法写入本地数据");
    }
    return parts;
}

QString storeOpeningText(const StoreOpening& opening) {
    switch (opening.outcome) {
        case StoreOpenOutcome::Opened:
        case StoreOpenOutcome::Created:
            return {};
        case StoreOpenOutcome::ReplacedDamaged:
            return QStringLiteral("本地数据已损坏，已移到 %1，新建了本地数据")
                .arg(QString::fromStdString(opening.movedAside.filename().string()));
        case StoreOpenOutcome::ReadOnly:
            // The reason must equal "disk full" exactly to get the disk wording.
            return opening.reason == "disk full" ? QStringLiteral("磁盘已满，本次只读取本地数据，不保存数据")
                                                 : QStringLiteral("本地数据无法写入，本次只读取，不保存数据");
        case StoreOpenOutcome::NewerSchema:
            return QStringLiteral("本地数据属于较新的版本，本次不保存数据");
        case StoreOpenOutcome::CannotOpen:
            return QStringLiteral("无法打开本地数据，本次不保存数据");
    }
    // Reached only for a value outside the listed outcomes.
    return {};
}

bool storeTextLasts(const StoreOpening& opening) {
    // Without a store, every outcome lasts the run; with one, only ReadOnly does.
    return !opening.store || opening.outcome == StoreOpenOutcome::ReadOnly;
}

QString droppedSeriesText(const DroppedSeries& dropped) {
    // fromUtf8 is given the key's length, so the key need not end in a null.
    return QStringLiteral("本地数据中 %1 的 %2 数据有误，已删除，将重新下载")
        .arg(QString::fromStdString(dropped.symbol),
             QString::fromUtf8(periodKey(dropped.period).data(), int(periodKey(dropped.period).size())));
}

}  // namespace zorvik
