// The project settings dialog "New Project": name, folder and processor of a
// new project (Create), or the processor of the open project (Settings, name
// and folder read-only). The caller acts on OK. GUI thread only.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace zelt {

class CProcessorCfg;

class CNewProject : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Create, Settings };

    CNewProject(const CProcessorCfg& processors, Mode mode, QWidget* parent = nullptr);

    void SetProjectName(const QString& name);
    void SetProjectPath(const QString& path);
    void SelectProcessor(int index);

    QString ProjectName() const { return name_; }
    QString ProjectPath() const { return path_; }
    QString ProcessorName() const { return processor_; }
    // Create mode: a starter source is wanted (ticked by default).
    bool StarterSource() const;
    QCheckBox* StarterSourceBox() const { return starter_; }

    // A program that builds at once for `processor`: its include file, the
    // reset and interrupt vectors and a main loop. False with `error` set
    // when the file cannot be written; an existing file is left alone.
    static bool WriteStarterSource(const QString& path, const QString& processor, QString* error);

    QLineEdit* NameEdit() const { return nameEdit_; }
    QLineEdit* PathEdit() const { return pathEdit_; }
    QListWidget* ProcessorList() const { return list_; }

public slots:
    void accept() override;

private:
    void ChooseFolder();

    Mode mode_;
    QLineEdit* nameEdit_;
    QLineEdit* pathEdit_;
    QToolButton* browse_;
    QListWidget* list_;
    QCheckBox* starter_ = nullptr;
    QString name_;
    QString path_;
    QString processor_;
};

} // namespace zelt
