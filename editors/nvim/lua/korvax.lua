-- SPDX-License-Identifier: MIT
-- Starts korvax-lsp for every buffer of the "per" file type (Neovim 0.7 and
-- later), one server per strategy folder (the folder of the nearest
-- korvax.json, else the file's own). In init.lua:
--   require('korvax').setup({
--     cmd = { 'korvax-lsp' },                 -- the default
--     on_attach = function(client, bufnr) ... end,
--     capabilities = vim.lsp.protocol.make_client_capabilities(),
--     settings = { ['map-size'] = 2 },        -- the game settings
--   })
-- settings = { korvax = { ... } } instead gives the server's whole
-- configuration section (settings, expandBlocks, extraFiles, constants).
local M = {}
local clients = {} -- root folder -> client id

-- The configuration the server is started with.
local function configuration(opts)
  if type(opts.settings) == 'table' and opts.settings.korvax ~= nil then
    return opts.settings.korvax
  end
  return {
    settings = opts.settings,
    expandBlocks = opts.expandBlocks,
    extraFiles = opts.extraFiles,
    constants = opts.constants,
  }
end

local function root_of(file)
  local folder = vim.fn.fnamemodify(file, ':p:h')
  local marker = vim.fn.findfile('korvax.json', folder .. ';')
  return marker ~= '' and vim.fn.fnamemodify(marker, ':p:h') or folder
end

function M.setup(opts)
  opts = opts or {}
  local config = configuration(opts)
  vim.api.nvim_create_autocmd('FileType', {
    pattern = 'per',
    callback = function(args)
      local root = root_of(vim.api.nvim_buf_get_name(args.buf))
      local id = clients[root]
      if not id or not vim.lsp.get_client_by_id(id) then
        id = vim.lsp.start_client({
          name = 'korvax',
          cmd = opts.cmd or { 'korvax-lsp' },
          root_dir = root,
          init_options = config,
          capabilities = opts.capabilities or vim.lsp.protocol.make_client_capabilities(),
          on_attach = opts.on_attach,
        })
        clients[root] = id
      end
      if id then
        vim.lsp.buf_attach_client(args.buf, id)
      end
    end,
  })
end

return M
