#pragma once

namespace results {

// The three result-entry screens: one screen, three ways of reaching it. The per-requisition
// one checks an exam's pending mark before printing it and offers e-mail; the per-exam ones
// do neither.
enum class EntryScreen {
    Requisition,   // "RESULTADOS" (FrmResultado): any exam of a requisition of the workbench
    Exam,          // "RESULTADOS - EXAME" (FrmResultadoEx): a row of the day by exam
    WorkbenchExam, // "RESULTADOS - EXAME" (FrmResultadoEx2): an exam of the workbench's panel
};

} // namespace results
