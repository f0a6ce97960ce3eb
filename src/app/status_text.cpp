#include "app/status_text.h"

#include <QDateTime>

namespace zorvik {

QString refreshedText(UnixSeconds at) {
    return QStringLiteral("已更新 %1")
        .arg(QDateTime::fromSecsSinceEpoch(at).toString(QStringLiteral("HH:mm:ss")));
}

QString failureWords(FetchFailure failure) {
    switch (failure) {
        case FetchFailure::TimedOut:
            return QStringLiteral("超时");
        case FetchFailure::NoConnection:
            return QStringLiteral("无法连接");
        case FetchFailure::None:
        case FetchFailure::Unreadable:
            break;
    }
    return QStringLiteral("服务的回答无法读取");
}

QString offlineText(std::optional<UnixSeconds> asOf, FetchFailure failure) {
    if (!asOf) return QStringLiteral("离线：没有保存的数据（%1）").arg(failureWords(failure));
    return QStringLiteral("离线：显示 %1 的数据（%2）")
        .arg(QDateTime::fromSecsSinceEpoch(*asOf).toString(QStringLiteral("MM-dd HH:mm")),
             failureWords(failure));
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
            return opening.reason == "disk full" ? QStringLiteral("磁盘已满，本次只读取本地数据，不保存数据")
                                                 : QStringLiteral("本地数据无法写入，本次只读取，不保存数据");
        case StoreOpenOutcome::NewerSchema:
            return QStringLiteral("本地数据属于较新的版本，本次不保存数据");
        case StoreOpenOutcome::CannotOpen:
            return QStringLiteral("无法打开本地数据，本次不保存数据");
    }
    return {};
}

bool storeTextLasts(const StoreOpening& opening) {
    return !opening.store || opening.outcome == StoreOpenOutcome::ReadOnly;
}

QString droppedSeriesText(const DroppedSeries& dropped) {
    return QStringLiteral("本地数据中 %1 的 %2 数据有误，已删除，将重新下载")
        .arg(QString::fromStdString(dropped.symbol),
             QString::fromUtf8(periodKey(dropped.period).data(), int(periodKey(dropped.period).size())));
}

}  // namespace zorvik
