#ifndef SCRIVET_ANALYZER_ANALYZECOMMAND_H
#define SCRIVET_ANALYZER_ANALYZECOMMAND_H

class CAnalyzerHost;

// The Analyze command: analyses the active script's file with the analyzer
// options, then either shows the first error and takes the user to its line
// or shows the results sheet. The strategy and the constants it registered
// live only as long as the command.
void Analyze(CAnalyzerHost &app);

#endif
