// Starts korvax-lsp for .per files and passes the korvax.* settings on.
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

function activate(context) {
  const command = vscode.workspace.getConfiguration('korvax').get('serverPath') || 'korvax-lsp';
  client = new LanguageClient('korvax', 'Strategy Script', { command, args: ['--stdio'] }, {
    documentSelector: [{ scheme: 'file', language: 'per' }],
    initializationOptions: configuration(),
  });
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration((e) => {
    if (e.affectsConfiguration('korvax') && client)
      client.sendNotification('workspace/didChangeConfiguration', { settings: { korvax: configuration() } });
  }));
  client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
