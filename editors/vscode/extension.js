// SPDX-License-Identifier: MIT
// Starts korvax-lsp for .per files and passes the korvax.* settings on. The
// server is the korvax.serverPath setting when set, else the one a platform
// package bundles (server/korvax-lsp, or korvax-lsp.exe on Windows), else
// korvax-lsp from PATH.
const fs = require('fs');
const path = require('path');
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function configuration() {
  const c = vscode.workspace.getConfiguration('korvax');
  return {
    settings: c.get('settings'),
    expandBlocks: c.get('expandBlocks'),
    extraFiles: c.get('extraFiles'),
    constants: c.get('constants'),
  };
}

function serverCommand(context) {
  const configured = vscode.workspace.getConfiguration('korvax').get('serverPath');
  if (configured)
    return configured;
  const bundled = path.join(context.extensionPath, 'server',
                            process.platform === 'win32' ? 'korvax-lsp.exe' : 'korvax-lsp');
  return fs.existsSync(bundled) ? bundled : 'korvax-lsp';
}

// Dims the lines that a script's conditional blocks leave out under its
// game settings (the server's korvax/inactiveBranches): once the server has
// analysed it, and again after each pause in typing.
function dimInactiveBranches(context) {
  const inactive = vscode.window.createTextEditorDecorationType({ opacity: '0.5' });
  context.subscriptions.push(inactive);
  const dim = (editor) => {
    if (!client || !editor || editor.document.languageId !== 'per')
      return;
    client.sendRequest('korvax/inactiveBranches', { textDocument: { uri: editor.document.uri.toString() } })
      .then((ranges) => editor.setDecorations(inactive, ranges.map((r) => client.protocol2CodeConverter.asRange(r))),
            () => {});
  };
  const dimShown = () => vscode.window.visibleTextEditors.forEach(dim);
  let pause;
  context.subscriptions.push(
    vscode.window.onDidChangeVisibleTextEditors(dimShown),
    vscode.languages.onDidChangeDiagnostics(dimShown),
    vscode.workspace.onDidChangeTextDocument(() => {
      clearTimeout(pause);
      pause = setTimeout(dimShown, 300);
    }));
  return dimShown;
}

function activate(context) {
  const command = serverCommand(context);
  client = new LanguageClient('korvax', 'Strategy Script', { command, args: ['--stdio'] }, {
    documentSelector: [{ scheme: 'file', language: 'per' }],
    initializationOptions: configuration(),
  });
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration((e) => {
    if (e.affectsConfiguration('korvax') && client)
      client.sendNotification('workspace/didChangeConfiguration', { settings: { korvax: configuration() } });
  }));
  const dimShown = dimInactiveBranches(context);
  Promise.resolve(client.start()).then(dimShown, () => {});
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate, serverCommand };
