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
  client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate, serverCommand };
