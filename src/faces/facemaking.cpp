#include "faces/facemaking.h"

#include "faces/facefonts.h"
#include "faces/faceplan.h"
#include "faces/latinreading.h"
#include "signdata/madtfile.h"
#include "signdata/signtable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

// One line of output: a picture to make, or one that cannot be.
struct Step
{
    int row = 0;
    const FacePlan::Job *job = nullptr;
    const FacePlan::Skipped *skipped = nullptr;
};

// The style of every face but for its size; empty, with the reason, when
// the font cannot be had.
std::optional<FaceStyle> styleFor(const FaceMaking::Options &options, QString *problem)
{
    FaceStyle style;
    if (!options.family.isEmpty()) {
        if (!FaceFonts::isInstalled(options.family)) {
            *problem = QStringLiteral("フォント「%1」はインストールされていません").arg(options.family);
            return std::nullopt;
        }
        style.family = options.family;
    } else {
        style.family = FaceFonts::defaultFamily();
        if (style.family.isEmpty()) {
            *problem = QStringLiteral("日本語の文字があるフォントが見つかりません。"
                                      "fonts-noto-cjk をインストールするか、--font でフォントを指定してください");
            return std::nullopt;
        }
    }
    if (options.foreground.isValid())
        style.foreground = options.foreground;
    if (options.background.isValid())
        style.background = options.background;
    return style;
}

} // namespace

int FaceMaking::run(const QString &path, const Options &options, QTextStream &out, QTextStream &err)
{
    QString problem;
    const std::optional<FaceStyle> found = styleFor(options, &problem);
    if (!found) {
        err << QCoreApplication::applicationName() << ": " << problem << '\n';
        err.flush();
        return 2;
    }
    FaceStyle style = *found;

    // Read and told as --check reads and tells it.
    SignTable table;
    MadtFile::Layout layout;
    if (!MadtFile::readForCommand(path, table, layout, out))
        return 2;
    QString error;

    const QString folder = QFileInfo(path).absolutePath();
    const FacePlan plan = FacePlan::missingFaces(table, folder, FacePlan::Naming::KeepNames);
    // Made all the same, as asked; only faces with text lose it.
    if (style.hidesText() && std::any_of(plan.jobs.begin(), plan.jobs.end(), [](const FacePlan::Job &job) {
            return job.kind == FacePlan::Job::Kind::Face;
        })) {
        err << QCoreApplication::applicationName() << ": "
            << QStringLiteral("警告: 文字の色と地の色が同じ（%1）なので、文字が見えません").arg(style.foreground.name())
            << '\n';
        err.flush();
    }

    // Measured before anything is made, so that no face made here counts.
    const auto sizeOf = [&](Section section) {
        return options.size.isValid() ? options.size : FacePlan::commonSize(table, folder, section);
    };
    const QSize typeSize = sizeOf(Section::Types);
    const QSize destinationSize = sizeOf(Section::Destinations);

    QList<Step> steps;
    for (const FacePlan::Job &job : plan.jobs)
        steps.append({job.rows.value(0), &job, nullptr});
    for (const FacePlan::Skipped &skipped : plan.skipped)
        steps.append({skipped.row, nullptr, &skipped});
    std::stable_sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.row < b.row; });

    int status = 0;
    for (const Step &step : std::as_const(steps)) {
        out << path << ':' << layout.rowLines.value(step.row, layout.endLine) << ": ";
        if (step.skipped) {
            out << step.skipped->reason;
            status = 1;
        } else {
            style.size = step.job->section == Section::Types ? typeSize : destinationSize;
            FacePlan::Job job = *step.job;
            // A name whose reading is not known gets no second line.
            if (options.latin && job.kind == FacePlan::Job::Kind::Face)
                job.text.subLine = LatinReading::of(job.text.line);
            if (FacePlan::make(job, style, &error)) {
                const QString size = QStringLiteral("%1×%2").arg(style.size.width()).arg(style.size.height());
                out << QStringLiteral("「%1」を作りました（%2）")
                           .arg(step.job->storedName,
                                job.text.subLine.isEmpty()
                                    ? size
                                    : QStringLiteral("%1、二行目「%2」").arg(size, job.text.subLine));
            } else {
                out << QStringLiteral("「%1」を作れませんでした: %2").arg(step.job->storedName, error);
                status = 1;
            }
        }
        // Line by line: a long sign shows how far it has come.
        out << '\n';
        out.flush();
    }
    return status;
}
